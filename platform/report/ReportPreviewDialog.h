#pragma once

#include "Report.h"

#include <QDialog>

class QTextBrowser;
class QPushButton;

namespace leaf::report {

// Shows a filled report as it will be printed, with buttons to zoom, print
// (through the print dialog), save as PDF (the file name comes from the
// dialog service) and close. Open it with preview().
class ReportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreviewDialog(const Report &report, QWidget *parent = nullptr);

    // Builds the dialog and runs it through leaf::ui::execDialog.
    static int preview(const Report &report, QWidget *parent = nullptr);

    QTextBrowser *view() const { return m_view; }

public slots:
    void printReport();
    void savePdf();

private:
    Report m_report;
    QTextBrowser *m_view = nullptr;
};

} // namespace leaf::report
