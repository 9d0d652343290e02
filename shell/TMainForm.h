#pragma once

#include <QMainWindow>

class QMdiArea;

namespace leaf::shell {

// The office client's MDI main window: its menu is the data module's main
// menu, its children the module windows. Closing it asks "确定退出系统？"
// and, on Yes, closes the children and logs the client out.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    QMdiArea *mdiArea() const { return m_mdiArea; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QMdiArea *m_mdiArea;
    bool m_shown = false;
};

} // namespace leaf::shell
