/*
 * Pairs a read-only QTableView with single-row selection over a DataSetModel with a Strip widget
 * laid out directly beneath it. The Strip paints each visible column's non-empty footer text from
 * the model, right-aligned, at that column's current position. It is repainted when the model's
 * footers change, when the model is reset, when a column is resized and when the grid scrolls
 * horizontally.
 */
#include "FooterGrid.h"

#include "dataset/DataSetModel.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace leaf::till {

// Paints each column's footer under the column.
class FooterGrid::Strip : public QWidget {
public:
    Strip(FooterGrid *grid) : QWidget(grid), m_grid(grid)
    {
        // Room for one line of text plus a few pixels of padding.
        setMinimumHeight(fontMetrics().height() + 6);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        const QHeaderView *header = m_grid->m_view->horizontalHeader();
        // Section positions are relative to the table's viewport. Adding the viewport's x inside
        // the view and the view's x inside FooterGrid turns them into Strip coordinates, since the
        // Strip also starts at FooterGrid's left edge with no margins.
        const int offset = m_grid->m_view->viewport()->x() + m_grid->m_view->x();
        for (int c = 0; c < m_grid->m_model->columnCount(); ++c) {
            if (header->isSectionHidden(c))
                continue;
            const QString text = m_grid->footerText(c);
            if (text.isEmpty())
                continue;
            // sectionViewportPosition already reflects horizontal scrolling, so the footers move
            // with their columns; cells outside the Strip are clipped by the painter.
            const QRect cell(offset + header->sectionViewportPosition(c), 0, header->sectionSize(c), height());
            p.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignRight, text);
        }
    }

private:
    FooterGrid *m_grid;
};

FooterGrid::FooterGrid(const QString &objectName, QWidget *parent)
    : QWidget(parent)
{
    // The table takes the given name and the outer panel that name plus "Panel".
    setObjectName(objectName + QStringLiteral("Panel"));
    m_view = new QTableView(this);
    m_view->setObjectName(objectName);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->verticalHeader()->hide();
    m_model = new DataSetModel(this);
    m_model->setReadOnly(true);
    m_model->attachView(m_view);
    m_strip = new Strip(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_strip);

    // update() only schedules a paint, so several of these signals in a row lead to a single
    // repaint.
    const auto repaint = [this] { m_strip->update(); };
    connect(m_model, &DataSetModel::footerChanged, m_strip, repaint);
    connect(m_model, &QAbstractItemModel::modelReset, m_strip, repaint);
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, m_strip, repaint);
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, m_strip, repaint);
}

void FooterGrid::setDataSet(ClientDataSet *dataSet)
{
    m_model->setDataSet(dataSet);
}

QString FooterGrid::footerText(int column) const
{
    return m_model->footerText(column);
}

} // namespace leaf::till
