#pragma once
#include "collection/proverb_collection.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

// The rows of the collection as a table.
class CollectionModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Mark, Number, Written, Reading, Right, Wrong, LastAnswered, NextReview, Meaning, ColumnCount };
    static constexpr int SortRole = Qt::UserRole;

    explicit CollectionModel(QObject* parent = nullptr);

    void setRows(QList<ProverbRow> rows);
    const QList<ProverbRow>& rows() const { return m_rows; }
    const ProverbRow& row(int i) const { return m_rows[i]; }
    // -1 when no row has that question number.
    int rowOfNumber(int number) const;

    static QString mark(Knowledge k);
    static QString dateTimeText(qint64 utcMs);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<ProverbRow> m_rows;
};

// The rows a filter and a search let through, in the order the player sorted them.
class CollectionFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit CollectionFilterModel(CollectionModel* source, QObject* parent = nullptr);

    CollectionFilter filter() const { return m_filter; }
    bool missedOnly() const { return m_missedOnly; }
    void setFilter(CollectionFilter filter, bool missedOnly);
    void setSearch(const QString& text);
    QString search() const { return m_search; }
    // The question numbers let through, in the shown order.
    QList<int> numbers() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    // By the due moment, the proverbs never answered last in either order.
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    CollectionModel* m_source;
    CollectionFilter m_filter = CollectionFilter::All;
    bool m_missedOnly = false;
    QString m_search;       // as typed
    QString m_foldedSearch; // as matched
};
