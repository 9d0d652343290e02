/*
 * Shows a copy of a Report in a read-only text view that is as wide as the page's printable area,
 * with buttons for zooming, printing and saving a PDF. Printing and saving always go back to the
 * Report's own layout, so the view's zoom never changes the output.
 */
#include "ReportPreviewDialog.h"

#include "ReportLog.h"
#include "ui/DialogService.h"
#include "ui/MessageService.h"

#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

namespace leaf::report {

namespace {
const QString Caption = QStringLiteral("打印预览");
}

ReportPreviewDialog::ReportPreviewDialog(const Report &report, QWidget *parent)
    : QDialog(parent)
    , m_report(report)
{
    setObjectName(QStringLiteral("ReportPreviewDialog"));
    setWindowTitle(Caption);
    setSizeGripEnabled(true);

    m_view = new QTextBrowser(this);
    m_view->setObjectName(QStringLiteral("view"));
    // Parenting the document to the view makes the view delete it; without a parent, setDocument
    // would leave the released document unowned.
    QTextDocument *doc = m_report.document().release();
    doc->setParent(m_view);
    m_view->setDocument(doc);
    // The page's printable width, so that a narrow receipt looks narrow.
    const PageSetup &page = m_report.reportTemplate().page();
    // Millimetres across the page, after the swap for landscape, minus the left and right margins.
    const double widthMm = page.widthMm() - page.marginsMm.left() - page.marginsMm.right();
    // Millimetres to pixels at the screen's DPI. For example, an 80 mm receipt with 2 mm margins
    // gives 76 / 25.4 × 96 ≈ 287 px.
    const int widthPx = qRound(widthMm / 25.4 * logicalDpiX());
    m_view->setLineWrapMode(QTextEdit::FixedPixelWidth);
    m_view->setLineWrapColumnOrWidth(widthPx);

    auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // With auto-default off, pressing Enter in the dialog does not press Print or any other
        // button.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton *zoomIn = button("btnZoomIn", QStringLiteral("放大"));
    QPushButton *zoomOut = button("btnZoomOut", QStringLiteral("缩小"));
    QPushButton *print = button("btnPrint", QStringLiteral("打印"));
    QPushButton *save = button("btnSave", QStringLiteral("保存"));
    QPushButton *close = button("btnClose", QStringLiteral("关闭"));
    connect(zoomIn, &QPushButton::clicked, m_view, [this] { m_view->zoomIn(1); });
    connect(zoomOut, &QPushButton::clicked, m_view, [this] { m_view->zoomOut(1); });
    connect(print, &QPushButton::clicked, this, &ReportPreviewDialog::printReport);
    connect(save, &QPushButton::clicked, this, &ReportPreviewDialog::savePdf);
    // Closing rejects the dialog, so its result from preview() is Rejected.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : { zoomIn, zoomOut, print, save })
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_view, 1);
    // The window is 80 px wider than the text to allow for the frame and scroll bar, and never
    // narrower than 480 px. The 287 px receipt above gets 480.
    resize(std::max(widthPx + 80, 480), 640);
}

int ReportPreviewDialog::preview(const Report &report, QWidget *parent)
{
    ReportPreviewDialog dialog(report, parent);
    return ui::execDialog(dialog);
}

void ReportPreviewDialog::printReport()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    // A cancelled print dialog prints nothing.
    if (ui::execDialog(dialog) != QDialog::Accepted)
        return;
    m_report.print(printer);
}

void ReportPreviewDialog::savePdf()
{
    QString path = ui::dialogService().saveFileName(this, QStringLiteral("保存为PDF文件"), QString(),
                                                   QStringLiteral("PDF文件 (*.pdf)"));
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty())
        return;
    // The check ignores case, so "Sales.PDF" is kept as typed and "Sales" becomes "Sales.pdf".
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    QString error;
    if (!m_report.writePdf(path, &error)) {
        qCWarning(lcReport) << "PDF not written:" << error;
        ui::messageService().error(Caption, QStringLiteral("PDF文件保存失败：") + error);
    }
}

} // namespace leaf::report
