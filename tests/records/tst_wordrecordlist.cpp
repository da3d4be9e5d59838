// The records list of the Japanese drills: a long day read a page at a time in any order, and a line
// found by its start.
#include "sqliteaccess.h"
#include "sqlitebound.h"
#include "storefixture.h"
#include "wordrecordfixture.h"
#include "wordrecordlines.h"
#include "wordrecords.h"

#include <QScopeGuard>
#include <QTemporaryDir>

#include <memory>

using namespace keyflow;
using namespace keyflow::test;

class TestWordRecordList : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(LoadSqliteLibraries(StageBin).ok()); }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        const QString path = CopyShippedDb(*m_dir);
        QVERIFY(!path.isEmpty());
        QVERIFY(Open(path));
    }
    void cleanup()
    {
        ClosePracticeDb();
        m_dir.reset();
    }

    void linesReadByPages_data();
    void linesReadByPages();
    void typeToFind();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestWordRecordList::linesReadByPages_data()
{
    QTest::addColumn<QString>("order"); // the order in which the lines are first shown
    QTest::newRow("top down") << "down";
    QTest::newRow("bottom up") << "up";
    QTest::newRow("scattered") << "scattered";
}

// A day of many drills, several in the same second and stored out of time order, is read a page at a
// time in whatever order its lines are shown; the lines are those of the day's drills in time order.
void TestWordRecordList::linesReadByPages()
{
    QFETCH(QString, order);
    QList<WordRun> drills;
    const int count = 300;
    for (int i = 0; i < count; ++i) {
        const int second = (i * 7919 % count) / 3 * 37;
        drills.append(Drill(QDateTime(Tuesday.date().addDays(-1), QTime(0, 0).addSecs(second)),
            QStringLiteral("L%1").arg(i), 10 + i, 60000));
    }
    Store(drills);
    Store({ Drill(At(3, "12:00:00"), QStringLiteral("別の日"), 50, 60000) });

    // The day's drills in the order the list shows them: by time, then as they were stored.
    QStringList dayLines;
    const Outcome read = SQLite3QueryBound(
        QStringLiteral("select hns, list, kana, ms, keys, misses from t_wordrun where ymd = '2024/05/06' "
                       "order by hns, id"),
        {}, [&dayLines](const SqlRow& row) {
            WordDrill drill;
            drill.hns = row.text(0);
            drill.list = row.text(1);
            drill.kana = row.integer(2);
            drill.ms = row.integer(3);
            drill.keys = row.integer(4);
            drill.misses = row.integer(5);
            dayLines << WordDrillLines(drill, false);
        });
    QVERIFY(read.ok());
    QCOMPARE(dayLines.size(), 2 * count);
    const QStringList headings = headingsFrom(Tuesday.date(), 7);
    const QStringList expected = headings.mid(0, 2) + dayLines + headings.mid(2, 2)
        + QStringList { "  12:00:00 別の日", "             50かな/分 正確さ 100.0%" } + headings.mid(4);

    Shown shown;
    shown.toJapanese();
    const QAbstractItemModel* model = shown.drills()->model();
    QCOMPARE(model->rowCount(), expected.size());
    const int rows = static_cast<int>(expected.size());
    QStringList seen(rows);
    for (int k = 0; k < rows; ++k) {
        const int row = order == u"down" ? k : order == u"up" ? rows - 1 - k : int(qint64(k) * 389 % rows);
        seen[row] = model->data(model->index(row, 0)).toString();
    }
    QCOMPARE(seen, expected);
}

// Typing a day's date into the list finds its heading, also past the end, and passes the drills by.
void TestWordRecordList::typeToFind()
{
    Store({ Drill(At(1, "08:00:00"), QStringLiteral("レベル1"), 20, 10000),
        Drill(At(1, "09:00:00"), QStringLiteral("レベル1"), 20, 10000) });
    Shown shown;
    shown.toJapanese();
    const QAbstractItemModel* model = shown.drills()->model();
    const auto found = [model](int from, const QString& text) {
        const QModelIndexList hits
            = model->match(model->index(from, 0), Qt::DisplayRole, text, 1, Qt::MatchStartsWith | Qt::MatchWrap);
        return hits.isEmpty() ? -1 : hits.first().row();
    };
    QCOMPARE(found(0, QStringLiteral("2024/05/05")), 6);
    QCOMPARE(found(2, QStringLiteral("2024/05/06")), 1);
    QCOMPARE(found(2, QStringLiteral("2024/05/0")), 6);
    QCOMPARE(found(7, QStringLiteral("2024/05/07")), 0);
    QCOMPARE(found(0, QStringLiteral("x")), -1);
    QCOMPARE(found(0, QStringLiteral("  09:00")), 4);

    const int interval = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(-1);
    const auto restore = qScopeGuard([interval] { QApplication::setKeyboardInputInterval(interval); });
    shown.drills()->setCurrentIndex(model->index(0, 0));
    shown.drills()->keyboardSearch(QStringLiteral("2024/05/04"));
    QCOMPARE(shown.drills()->currentIndex().row(), 7);
}

QTEST_MAIN(TestWordRecordList)
#include "tst_wordrecordlist.moc"
