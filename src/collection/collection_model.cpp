/*
 * Holds the collection's rows as a table and decides which of them are shown and in what order. A
 * refresh hands a full list to the model, whose reset makes the proxy filter and sort afresh; the
 * view then asks for cells through the proxy. The model answers with display text, or with raw
 * values under a role of its own for sorting. The proxy bypasses those cells where it needs whole
 * rows, for filtering and for the review column, and reads them from the model directly. Row
 * positions differ between the two, so an index must be mapped before it is used on the other
 * side.
 */
#include "collection/collection_model.h"

#include <QDateTime>

CollectionModel::CollectionModel(QObject* parent) : QAbstractTableModel(parent) {}

void CollectionModel::setRows(QList<ProverbRow> rows) {
    // The reset drops the view's selection and every index into the old rows, so a caller that
    // wants to keep the selection notes its question number first. References from row() and
    // rows() must not be held across this either.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int CollectionModel::rowOfNumber(int number) const {
    // Built-in rows stand at their number and the player's follow in order, but a row is looked
    // up seldom enough to search for it.
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].number == number) return static_cast<int>(i);
    return -1;
}

QString CollectionModel::mark(Knowledge k) {
    return k == Knowledge::Known ? QStringLiteral("★") : QString();
}

QString CollectionModel::dateTimeText(qint64 utcMs) {
    // Zero or less stands for no answer yet; without this check it would show as a date around
    // 1970.
    if (utcMs <= 0) return QStringLiteral("―");
    return QDateTime::fromMSecsSinceEpoch(utcMs).toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm"));
}

int CollectionModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CollectionModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CollectionModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const ProverbRow& r = m_rows[index.row()];
    const int column = index.column();
    if (role == Qt::DisplayRole) {
        switch (column) {
        case Mark:
            return mark(r.knowledge);
        case Number:
            return r.number;
        case Written:
            return r.written;
        case Reading:
            return r.reading;
        case Right:
            return r.timesRight;
        case Wrong:
            return r.timesWrong;
        case LastAnswered:
            return dateTimeText(r.lastAnsweredAtMs);
        case NextReview:
            return r.comesBack.isEmpty() ? QStringLiteral("—") : r.comesBack;
        case Meaning:
            return r.meaning;
        }
    } else if (role == SortRole) {
        // Moments sort by their milliseconds, not by the text shown. The remaining columns sort by
        // what they display, and the counts stay integers there, so 9 comes before 10.
        switch (column) {
        case Mark:
            return static_cast<int>(r.knowledge);
        case LastAnswered:
            return r.lastAnsweredAtMs;
        case NextReview:
            return r.dueMs;
        default:
            return data(index, Qt::DisplayRole);
        }
    } else if (role == Qt::TextAlignmentRole) {
        if (column == Written || column == Reading || column == Meaning)
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        return QVariant(column == Mark ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
    } else if (role == Qt::ToolTipRole) {
        // The meaning column is narrower than most meanings.
        if (column == Meaning || column == Written) return r.meaning.isEmpty() ? QVariant() : r.meaning;
        if (column == Mark && r.knowledge == Knowledge::Known)
            return QStringLiteral("3回以上正解して、最後も正解したことわざです");
        if (column == NextReview && r.dueNow)
            return QStringLiteral("わすれかけているころです。もう一度答えてみましょう");
    }
    return {};
}

QVariant CollectionModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case Mark:
        return QStringLiteral("覚えた");
    case Number:
        return QStringLiteral("番号");
    case Written:
        return QStringLiteral("ことわざ");
    case Reading:
        return QStringLiteral("読み");
    case Right:
        return QStringLiteral("正解");
    case Wrong:
        return QStringLiteral("不正解");
    case LastAnswered:
        return QStringLiteral("最後に出た日時");
    case NextReview:
        return QStringLiteral("次の復習");
    case Meaning:
        return QStringLiteral("意味");
    }
    return {};
}

CollectionFilterModel::CollectionFilterModel(CollectionModel* source, QObject* parent)
    : QSortFilterProxyModel(parent), m_source(source) {
    // The proxy also keeps its own typed pointer to this model, so setting another source later
    // would leave filtering and sorting reading the wrong rows.
    setSourceModel(source);
    setSortRole(CollectionModel::SortRole);
}

void CollectionFilterModel::setFilter(CollectionFilter filter, bool missedOnly) {
    if (filter == m_filter && missedOnly == m_missedOnly) return;
    m_filter = filter;
    m_missedOnly = missedOnly;
    invalidateRowsFilter();
}

void CollectionFilterModel::setSearch(const QString& text) {
    if (text == m_search) return;
    m_search = text;
    // Folded once here rather than for each row tested; the text as typed is kept apart for
    // search().
    m_foldedSearch = ProverbCollection::foldKana(text.trimmed());
    invalidateRowsFilter();
}

QList<int> CollectionFilterModel::numbers() const {
    QList<int> out;
    for (int i = 0; i < rowCount(); ++i)
        out.append(m_source->row(mapToSource(index(i, 0)).row()).number);
    return out;
}

bool CollectionFilterModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    if (left.column() != CollectionModel::NextReview || right.column() != CollectionModel::NextReview)
        return QSortFilterProxyModel::lessThan(left, right);
    const qint64 l = m_source->row(left.row()).dueMs;
    const qint64 r = m_source->row(right.row()).dueMs;
    // A descending sort asks with the sides swapped, so "never answered" must be the smallest
    // there to stay at the bottom.
    const bool descending = sortOrder() == Qt::DescendingOrder;
    // With 0 for never answered and 500 for a due moment: ascending, 0 < 500 gives false and 500 <
    // 0 true, so 500 comes first; descending, 0 < 500 gives true, and the swapped sides again put
    // 500 first. Two zeros are equal, as a sort needs.
    if (l == 0 || r == 0) return l != r && (l == 0) == descending;
    return l < r;
}

bool CollectionFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    return ProverbCollection::accepts(m_source->row(sourceRow), m_filter, m_missedOnly, m_foldedSearch);
}
