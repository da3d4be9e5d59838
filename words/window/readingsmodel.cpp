// The model of the readings dialog: lines and their words, unread ones marked, readings edited.
#include "readingsmodel.h"

#include "textchars.h"

namespace keyflow {

namespace {
    // A word's index carries its line's row plus one; a line's carries 0.
    constexpr quintptr LineId = 0;
} // namespace

// Each line starts unsplit, with an empty word list, and is split into words only when a view or a
// search first asks for them. Building the model therefore splits nothing and opens no reader.
ReadingsModel::ReadingsModel(YomiFile file, OpenReader openReader, QObject* parent)
    : QAbstractItemModel(parent)
    , m_setAside(std::move(file.setAside))
    , m_openReader(std::move(openReader))
{
    m_lines.reserve(std::size_t(file.lines.size()));
    for (Word& line : file.lines)
        m_lines.push_back(Line { std::move(line), {}, false });
}

// Splits the line on the first call and returns the kept list afterwards. setData edits the words
// in that list, so splitting a line a second time would lose the learner's readings.
const QList<TextWord>& ReadingsModel::words(int row) const
{
    const Line& line = m_lines[std::size_t(row)];
    if (!line.split) {
        if (!m_opened) {
            // Set before the opener runs, so it is called at most once for the model, even if it
            // yields no reader; later lines are then split with the same null reader.
            m_opened = true;
            m_reader = m_openReader ? m_openReader(m_readerError) : nullptr;
        }
        line.words = WordsOfLine(m_reader, line.line);
        line.split = true;
    }
    return line.words;
}

// A split line is judged by its words, an unsplit one by its whole reading. Asking never splits a
// line, which lets unreadLines go over the whole text without opening the reader.
bool ReadingsModel::lineUnread(int row) const
{
    const Line& line = m_lines[std::size_t(row)];
    return line.split ? unreadWords(row) > 0 : !IsTypedReading(line.line.reading);
}

// Counts only words already found: an unsplit line gives 0, which says nothing about its reading.
// Callers check split first.
int ReadingsModel::unreadWords(int row) const
{
    int count = 0;
    for (const TextWord& word : m_lines[std::size_t(row)].words)
        count += word.unread ? 1 : 0;
    return count;
}

QModelIndex ReadingsModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column >= ColumnCount)
        return {};
    if (!parent.isValid())
        return row < int(m_lines.size()) ? createIndex(row, column, LineId) : QModelIndex();
    // Only a line can be a parent. Asking for a word's index splits its line, so whoever holds a
    // valid word index can rely on the words being there.
    if (parent.internalId() != LineId || row >= int(words(parent.row()).size()))
        return {};
    // The third word of the line in row 4 gets row 2 and id 5; parent() takes one off the id and
    // is back at row 4.
    return createIndex(row, column, quintptr(parent.row()) + 1);
}

QModelIndex ReadingsModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == LineId)
        return {};
    return createIndex(int(child.internalId() - 1), 0, LineId);
}

int ReadingsModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return int(m_lines.size());
    // Children hang from column 0 alone, as parent() also returns column 0.
    if (parent.internalId() != LineId || parent.column() != 0)
        return 0;
    return int(words(parent.row()).size());
}

int ReadingsModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

bool ReadingsModel::hasChildren(const QModelIndex& parent) const
{
    // A line always has words; they are found only when it is opened.
    return !parent.isValid() ? !m_lines.empty() : parent.internalId() == LineId && parent.column() == 0;
}

QVariant ReadingsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const bool isLine = index.internalId() == LineId;
    const int row = isLine ? index.row() : int(index.internalId() - 1);
    const Line& line = m_lines[std::size_t(row)];
    const TextWord* word = isLine ? nullptr : &words(row)[index.row()];
    const bool unread = isLine ? lineUnread(row) : word->unread;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        case SurfaceColumn:
            return isLine ? line.line.surface : word->surface;
        case ReadingColumn:
            // An unread word's reading is its surface: shown and edited empty, so that nothing looks read.
            return isLine ? line.line.reading : (word->unread ? QString() : word->reading);
        case MarkColumn:
            if (!unread)
                return QString();
            // The number of unread words is known only once the line is split; until then the mark
            // stands without one.
            if (isLine && line.split)
                return QStringLiteral("読みなし %1").arg(unreadWords(row));
            return QStringLiteral("読みなし");
        default:
            return {};
        }
    case Qt::ForegroundRole:
        return unread ? QVariant(UnreadText) : QVariant();
    case Qt::BackgroundRole:
        return unread ? QVariant(UnreadBackground) : QVariant();
    case Qt::ToolTipRole:
        return unread ? QStringLiteral("読みがありません。よみの欄に読みを入れてください。") : QVariant();
    default:
        return {};
    }
}

bool ReadingsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int row = int(index.internalId() - 1);
    Line& line = m_lines[std::size_t(row)];
    // Only word indexes pass the editable check above, so the id is at least 1 and the line is
    // already split.
    TextWord& word = line.words[index.row()];
    const QString reading = CleanReading(value.toString());
    // Nothing typed leaves the word as it was.
    if (reading.isEmpty() || reading == word.reading)
        return false;
    // Counted before the word changes, to compare with the count after the edit.
    const int before = unreadLines();
    word.reading = reading;
    // What was typed may still not be a reading that can be typed; the word then stays marked
    // unread.
    word.unread = !IsTypedReading(reading);
    // file() hands out the line's reading and not its words, so the edit must be joined back into
    // it here.
    line.line.reading = JoinReading(line.words);
    m_modified = true;
    emit dataChanged(
        this->index(index.row(), 0, index.parent()), this->index(index.row(), ColumnCount - 1, index.parent()));
    // The line's own row changes too: its reading, its count of unread words and its colours.
    emit dataChanged(index.parent(), this->index(row, ColumnCount - 1));
    // With two unread words in a line, reading the first leaves the line unread and emits nothing;
    // reading the second lowers the count by one.
    if (const int after = unreadLines(); after != before)
        emit unreadLinesChanged(after);
    return true;
}

Qt::ItemFlags ReadingsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.internalId() != LineId && index.column() == ReadingColumn)
        flags |= Qt::ItemIsEditable;
    if (index.internalId() != LineId)
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}

QVariant ReadingsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case SurfaceColumn:
        return QStringLiteral("表記");
    case ReadingColumn:
        return QStringLiteral("よみ");
    case MarkColumn:
        return QStringLiteral("確認");
    default:
        return {};
    }
}

YomiFile ReadingsModel::file() const
{
    YomiFile file;
    file.setAside = m_setAside;
    for (const Line& line : m_lines)
        file.lines.append(line.line);
    return file;
}

int ReadingsModel::unreadLines() const
{
    int count = 0;
    for (int row = 0; row < int(m_lines.size()); ++row)
        count += lineUnread(row) ? 1 : 0;
    return count;
}

// Searches onward from the given index, wrapping past the last line. From a word it starts at the
// word after, from a line at its first word, and from an invalid index at the top.
QModelIndex ReadingsModel::nextUnread(const QModelIndex& from) const
{
    const int lines = int(m_lines.size());
    if (lines == 0)
        return {};
    int startRow = 0;
    int startWord = 0;
    if (from.isValid()) {
        startRow = from.internalId() == LineId ? from.row() : int(from.internalId() - 1);
        startWord = from.internalId() == LineId ? 0 : from.row() + 1;
    }
    // Runs one step more than there are lines, to return to the starting line for the words
    // skipped at first. With 3 lines, starting after word 2 of row 1, it visits row 1 from word 3,
    // then rows 2 and 0, then row 1 from word 0.
    for (int step = 0; step <= lines; ++step) {
        const int row = (startRow + step) % lines;
        if (!lineUnread(row))
            continue;
        // Splitting may show that a line judged by its whole reading has no unread word; the
        // search then moves on to the next line.
        const QList<TextWord>& list = words(row);
        for (int w = step == 0 ? startWord : 0; w < int(list.size()); ++w) {
            if (list[w].unread)
                return index(w, ReadingColumn, index(row, 0));
        }
    }
    return {};
}

} // namespace keyflow
