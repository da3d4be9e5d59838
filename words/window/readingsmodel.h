// The readings of a text as the readings dialog shows them: sentences, their words, what is unread.
#pragma once

#include "readermodule.h"
#include "textreadings.h"
#include "yomifile.h"

#include <QAbstractItemModel>
#include <QColor>

#include <vector>

namespace keyflow {

// The colours of a word still without a reading (dark red on pale rose, readable in both fonts),
// beside the mark ReadingsModel gives it.
inline const QColor UnreadText(150, 0, 0);
inline const QColor UnreadBackground(255, 226, 222);

// A tree of the text's lines (the sentences typed) with their words below them; columns: 表記, よみ,
// and the mark of what is unread. A word's reading is edited in the よみ column; its line's reading
// follows. The words of a line are found (with the reader) the first time they are shown.
class ReadingsModel final : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { SurfaceColumn, ReadingColumn, MarkColumn, ColumnCount };

    ReadingsModel(YomiFile file, OpenReader openReader, QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The file with the readings as they now are.
    YomiFile file() const;
    bool modified() const { return m_modified; }
    // Lines with a word still without a reading.
    int unreadLines() const;
    // The reading column of the first unread word after `from` (a line or a word; from the start
    // when invalid), going round to the start; invalid when none is left.
    QModelIndex nextUnread(const QModelIndex& from) const;
    // Why the words could not be found (no reader): each line is then one word. Empty otherwise.
    QString readerError() const { return m_readerError; }

signals:
    void unreadLinesChanged(int count);

private:
    struct Line {
        Word line;
        mutable QList<TextWord> words;
        mutable bool split = false;
    };
    const QList<TextWord>& words(int row) const;
    bool lineUnread(int row) const;
    int unreadWords(int row) const;

    std::vector<Line> m_lines;
    QList<Word> m_setAside;
    OpenReader m_openReader;
    mutable SentenceReader* m_reader = nullptr;
    mutable bool m_opened = false;
    mutable QString m_readerError;
    bool m_modified = false;
};

} // namespace keyflow
