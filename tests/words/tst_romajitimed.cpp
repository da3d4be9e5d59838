// The romaji window's timed test and its repainting, as widgets: the length remembered, the
// countdown from the first key, entries drawn until the time is up, the end at its time whatever
// comes after, what the test stores, a text's test in order; and what a key repaints.
#include "drillline.h"
#include "keyboardpicture.h"
#include "romajifixture.h"
#include "settings.h"

#include <QLineEdit>
#include <QStandardPaths>

using namespace keyflow;
using namespace keyflow::test;

class tst_romajitimed : public QObject, public RomajiWindowFixture {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(LoadSqliteLibraries(StageBin).ok());
    }
    void init() { QVERIFY(setUp()); }
    void cleanup() { ClosePracticeDb(); }

    // The test's length is remembered; a test of a word list draws entries until its time is up,
    // counts down from its first key, ends at its time whatever key comes after, and stores the test.
    void timedTestOfAList()
    {
        auto w = open();
        QVERIFY(choose(w.get(), QStringLiteral("自分")));
        chooseTest(w.get(), 60);
        w.reset();
        w = open();
        QCOMPARE(Child<QComboBox>(w.get(), "cmbTime")->currentText(), QStringLiteral("1分"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(w->drillRunning());
        auto* countdown = Child<QLabel>(w.get(), "lblProgress");
        QCOMPARE(countdown->text(), QStringLiteral("残り 1:00"));
        QVERIFY(countdown->font().bold());
        QVERIFY(Notice(w.get()).contains(QStringLiteral("最初のキー")));
        m_clock.advance(5); // the time runs from the first key, not from 始め
        int keys = 0;
        for (int entry = 0; entry < 25; ++entry) {
            keys += TypeEntry(w.get(), *w);
            m_clock.advance(2);
        }
        QVERIFY(w->drillRunning());
        QCOMPARE(w->drill()->wordIndex(), 25);
        QTRY_COMPARE(countdown->text(), QStringLiteral("残り 0:10"));
        QCOMPARE(Notice(w.get()), QString());
        Type(w.get(), QStringLiteral("q")); // a miss
        const QString half = w->drill()->entry().guide().left(2);
        Type(w.get(), half);
        keys += 1 + int(half.size());
        m_clock.advance(10.5);
        // The key after the end is not judged: the test ended where it stood.
        Type(w.get(), w->drill()->entry().guide().left(1));
        QVERIFY(!w->drillRunning());
        const QString result = Child<QLabel>(w.get(), "lblResult")->text();
        QVERIFY2(result.startsWith(QStringLiteral("1分のテスト　")), qPrintable(result));
        const QStringList row = Query(QStringLiteral(
            "select kind || ' ' || test_sec || ' ' || ms || ' ' || keys || ' ' || misses || ' ' || kana || ' ' || "
            "(text_start is null) as r from t_wordrun"));
        QCOMPARE(row.size(), 2);
        const QString units = Query(QStringLiteral("select count(*) as n from t_kana")).value(1);
        QCOMPARE(row.value(1), QStringLiteral("test 60 60000 %1 1 %2 1").arg(keys).arg(units));
        QVERIFY(units.toInt() >= 25 * 2);
        QVERIFY2(result.contains(QStringLiteral("%1かな/分").arg(units)), qPrintable(result));
        QVERIFY2(result.contains(QStringLiteral("%1キー/分").arg(keys - 1)), qPrintable(result));
    }

    // A test of a text takes its sentences in order from where the learner left off, round and on;
    // the countdown ends it without a key, and the text goes on from the sentence it ended in.
    void timedTestOfAText()
    {
        QVERIFY(writeText(QStringLiteral("猫.txt"), Numbered(3)));
        QVERIFY(WriteSetting(QStringLiteral("romaji.text.猫.txt"), QStringLiteral("1\tねこ2。")).ok());
        auto w = open();
        QVERIFY(choose(w.get(), QStringLiteral("猫（文章）")));
        chooseTest(w.get(), 180);
        QTest::mouseClick(start(w.get()), Qt::LeftButton);
        QStringList typed;
        for (int entry = 0; entry < 4; ++entry) {
            typed << w->drill()->word().surface;
            TypeEntry(w.get(), *w);
            m_clock.advance(30);
        }
        QCOMPARE(typed, QStringList({ "ねこ2。", "ねこ3。", "ねこ1。", "ねこ2。" }));
        QCOMPARE(Child<QLabel>(w.get(), "lblNext")->text(), QStringLiteral("ねこ1。"));
        Type(w.get(), QStringLiteral("ne"));
        m_clock.advance(70);
        QTRY_VERIFY(!w->drillRunning());
        QCOMPARE(
            Query(QStringLiteral("select kind || ' ' || test_sec || ' ' || words || ' ' || ms as r from t_wordrun"))
                .value(1),
            QStringLiteral("test 180 5 180000"));
        QString place;
        QVERIFY(ReadSetting(QStringLiteral("romaji.text.猫.txt"), QString(), place).ok());
        QCOMPARE(place, QStringLiteral("2\tねこ3。"));
    }

    // Escape ends a test unstored, and its time no longer runs.
    void escapeEndsATest()
    {
        auto w = open();
        QVERIFY(choose(w.get(), QStringLiteral("自分")));
        chooseTest(w.get(), 300);
        QTest::mouseClick(start(w.get()), Qt::LeftButton);
        TypeEntry(w.get(), *w);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w->drillRunning());
        QVERIFY(w->isVisible());
        m_clock.advance(400);
        QTest::qWait(250);
        QCOMPARE(Query(QStringLiteral("select count(*) as n from t_wordrun")).value(1), QStringLiteral("0"));
        QCOMPARE(Child<QLabel>(w.get(), "lblResult")->isVisible(), false);
    }

    // A key repaints the two key boxes whose mark changed and the characters of the guide and the
    // reading that changed: no other control, and no whole line.
    void keyRepaintsOnlyWhatChanged()
    {
        QVERIFY(WriteFile(m_root->filePath(QStringLiteral("words/自分.tsv")), "傘\tかさ\n"));
        auto w = open();
        QVERIFY(choose(w.get(), QStringLiteral("自分")));
        QTest::mouseClick(start(w.get()), Qt::LeftButton);
        QApplication::processEvents();
        QTest::qWait(50);
        auto* keyboard = w->findChild<KeyboardPicture*>();
        QWidget* k = keyboard->letterBox('k' - 'a');
        QWidget* a = keyboard->letterBox('a' - 'a');
        auto* romaji = Child<DrillLine>(w.get(), "lblRomaji");
        auto* reading = Child<DrillLine>(w.get(), "lblReading");
        const auto check = [&](char key, QList<QWidget*> allowed, DrillLine* line, int width) {
            PaintLog log(w.get());
            QTest::keyPress(QApplication::focusWidget(), static_cast<Qt::Key>(Qt::Key_A + (key - 'a')));
            QApplication::processEvents();
            QTest::keyRelease(QApplication::focusWidget(), static_cast<Qt::Key>(Qt::Key_A + (key - 'a')));
            QApplication::processEvents();
            // The pushed key's box comes back to its place over the window and the picture.
            allowed << w.get() << keyboard << line;
            for (auto it = log.painted.cbegin(); it != log.painted.cend(); ++it)
                QVERIFY2(allowed.contains(it.key()), qPrintable(it.key()->objectName()));
            QVERIFY(log.painted.contains(line));
            QVERIFY2(log.painted.value(line).boundingRect().width() <= width,
                qPrintable(QString::number(log.painted.value(line).boundingRect().width())));
        };
        // A wrong key is pushed, and the next key's box keeps its mark untouched.
        {
            PaintLog log(w.get());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q);
            QApplication::processEvents();
            QVERIFY(log.painted.contains(keyboard->letterBox('q' - 'a')));
            QVERIFY(!log.painted.contains(k));
        }
        check('k', { k, a }, romaji, 2 * QFontMetrics(romaji->font()).horizontalAdvance(u'k') + 8);
        // か is complete: of the reading, か alone turns.
        check('a', { a, keyboard->letterBox('s' - 'a'), romaji }, reading,
            QFontMetrics(reading->font()).horizontalAdvance(u'か') + 8);
    }
};

QTEST_MAIN(tst_romajitimed)
#include "tst_romajitimed.moc"
