/*
 * Builds a grid from two QTableViews over one model and one selection model: the left view shows
 * the first columns, the right one shows the rest, and each hides the other's columns. The
 * vertical scroll bars drive each other so the rows stay aligned. applyColumns redoes the split
 * and the left view's width whenever the model resets, the frozen count changes or a left column
 * is resized; it does nothing until setModel has been called. An event filter on both views and
 * their viewports turns Enter and double clicks into chosen.
 */
#include "FrozenColumnsGrid.h"

#include "dataset/ClientDataSet.h"
#include "dataset/DataSetModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

namespace leaf::common {

namespace {

void setUpView(QTableView *view)
{
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSortingEnabled(false);
    view->horizontalHeader()->setSectionsClickable(true);
    // Rows are six pixels taller than the header's minimum section height.
    view->verticalHeader()->setDefaultSectionSize(view->verticalHeader()->minimumSectionSize() + 6);
}

} // namespace

FrozenColumnsGrid::FrozenColumnsGrid(QWidget *parent)
    : QWidget(parent)
    , m_main(new QTableView(this))
    , m_fixed(new QTableView(this))
{
    m_main->setObjectName(QStringLiteral("grid"));
    m_fixed->setObjectName(QStringLiteral("gridFixed"));
    setUpView(m_main);
    setUpView(m_fixed);
    m_main->verticalHeader()->hide();
    m_fixed->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_fixed->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The left view never takes focus, so keys reach the main view, where the current row lives.
    m_fixed->setFocusPolicy(Qt::NoFocus);
    m_fixed->hide();

    // Each bar sets the other; the loop ends because setValue emits nothing when the value is
    // unchanged.
    connect(m_main->verticalScrollBar(), &QScrollBar::valueChanged, m_fixed->verticalScrollBar(), &QScrollBar::setValue);
    connect(m_fixed->verticalScrollBar(), &QScrollBar::valueChanged, m_main->verticalScrollBar(), &QScrollBar::setValue);
    for (QTableView *view : { m_main, m_fixed }) {
        view->installEventFilter(this);
        // Double clicks arrive at the viewport, and key presses arrive at the view itself.
        view->viewport()->installEventFilter(this);
        connect(view->horizontalHeader(), &QHeaderView::sectionClicked, this, &FrozenColumnsGrid::titleClicked);
    }
    connect(m_fixed->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { applyColumns(); });

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_fixed);
    layout->addWidget(m_main, 1);
}

void FrozenColumnsGrid::setModel(DataSetModel *model)
{
    m_model = model;
    model->attachView(m_main);
    m_fixed->setModel(model);
    m_fixed->setSelectionModel(m_main->selectionModel());
    connect(model, &QAbstractItemModel::modelReset, this, &FrozenColumnsGrid::applyColumns);
    applyColumns();
}

void FrozenColumnsGrid::setFrozenColumns(int count)
{
    // Negative counts become 0. A count above the column count is kept and clamped only in
    // applyColumns, e.g. 4 with 3 columns freezes all 3.
    m_frozen = std::max(0, count);
    applyColumns();
}

void FrozenColumnsGrid::applyColumns()
{
    if (!m_model)
        return;
    const int columns = m_model->columnCount();
    const int frozen = std::min(m_frozen, columns);
    // Left width is the row header if shown, plus the frozen columns, plus both frames; e.g.
    // header 30, columns 80 and 120, and frame 1 give 30+200+2 = 232.
    int width = m_fixed->verticalHeader()->isVisible() ? m_fixed->verticalHeader()->width() : 0;
    for (int c = 0; c < columns; ++c) {
        m_main->setColumnHidden(c, c < frozen);
        m_fixed->setColumnHidden(c, c >= frozen);
        if (c < frozen)
            width += m_fixed->columnWidth(c);
    }
    m_fixed->setVisible(frozen > 0);
    // Row numbers show only in the leftmost visible view.
    m_main->verticalHeader()->setVisible(frozen == 0);
    m_fixed->setFixedWidth(width + 2 * m_fixed->frameWidth());
}

bool FrozenColumnsGrid::eventFilter(QObject *watched, QEvent *event)
{
    const bool view = watched == m_main || watched == m_fixed;
    const bool viewport = watched == m_main->viewport() || watched == m_fixed->viewport();
    if (view && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit chosen();
            // Returning true keeps Enter from reaching the view.
            return true;
        }
    }
    if (viewport && event->type() == QEvent::MouseButtonDblClick) {
        emit chosen();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace leaf::common
