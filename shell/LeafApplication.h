#pragma once

#include <QApplication>

namespace leaf::shell {

// The office client's application object: an error that reaches the event
// loop goes to the data module's exception handler (log and error box)
// instead of ending the program.
class LeafApplication : public QApplication {
    Q_OBJECT
public:
    LeafApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace leaf::shell
