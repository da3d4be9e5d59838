// Tests of a drill's grade, result text, elapsed time and target texts, and of the advice's line breaks.
#include "drill.h"
#include "guidance.h"

#include <QTest>

using namespace keyflow;

// Checks the functions that turn seconds into a grade, a result text or an elapsed time and a
// letter range into a target text, and the line breaks of the guidance messages. Each is called
// with plain numbers and its return value compared; no window, clock or database takes part. The
// tests for grade and elapsed time take their rows from the method with the same name plus _data.
// The tests share no state, so their order does not matter.
class tst_drill : public QObject {
    Q_OBJECT
private slots:
    // The rows stand on both sides of the steps: 3 and 4, 10 and 11, 15 and 16. From 16 seconds on
    // the grade is empty.
    void grade_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("grade");
        const QString cheat = QStringLiteral("自動入力ソフトを使ったでしょう。ズルはだめですよ。");
        QTest::newRow("0") << 0 << cheat;
        QTest::newRow("3") << 3 << cheat;
        QTest::newRow("4") << 4 << QStringLiteral("超人的速さです。");
        QTest::newRow("5") << 5 << QStringLiteral("もの凄い速さです。");
        QTest::newRow("6") << 6 << QStringLiteral("驚くべき速さです。");
        QTest::newRow("7") << 7 << QStringLiteral("すばらしい速さです。");
        QTest::newRow("8") << 8 << QStringLiteral("かなりの速さです。");
        QTest::newRow("9") << 9 << QStringLiteral("十分な速さです。");
        QTest::newRow("10") << 10 << QStringLiteral("十分な速さです。");
        QTest::newRow("11") << 11 << QStringLiteral("この速さなら合格です。");
        QTest::newRow("15") << 15 << QStringLiteral("この速さなら合格です。");
        QTest::newRow("16") << 16 << QString();
        QTest::newRow("3600") << 3600 << QString();
    }
    void grade()
    {
        QFETCH(int, seconds);
        QFETCH(QString, grade);
        QCOMPARE(GradeFor(seconds), grade);
    }

    void resultText()
    {
        QCOMPARE(ResultText(7), QStringLiteral(" 7秒でタイプしました。"));
        QCOMPARE(ResultText(0), QStringLiteral(" 0秒でタイプしました。"));
        QCOMPARE(ResultText(125), QStringLiteral(" 125秒でタイプしました。"));
    }

    void elapsed_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("elapsed");
        QTest::newRow("same second") << 100 << 100 << 0;
        QTest::newRow("plain") << 32400 << 32442 << 42;
        // A day has 86400 seconds: 86400 - 86398 + 3 = 5.
        QTest::newRow("across midnight") << 86398 << 3 << 5;
        QTest::newRow("ends at midnight") << 86395 << 0 << 5;
    }
    void elapsed()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, elapsed);
        QCOMPARE(ElapsedBetween(start, end), elapsed);
    }

    void targetText()
    {
        // Letters count from 1, so P is 16 and Q is 17.
        QCOMPARE(TargetText(1, 16), QStringLiteral("A-P"));
        QCOMPARE(TargetText(17, 26), QStringLiteral("Q-Z"));
        QCOMPARE(TargetText(1, 26), QStringLiteral("A-Z"));
    }

    void guidanceLineBreaks()
    {
        // The advice of the second label ends with an empty line; the prompt line's message has
        // empty lines after lines 1, 2, 4, 6, 7, 10, 11 and 13 and ends with one line break.
        QVERIFY(GuidanceText(Guidance::ThumbAndLittleFinger).endsWith(QStringLiteral("打ちます\r\n\r\n")));
        QVERIFY(!GuidanceText(Guidance::FingersOnFJ).contains(u'\r'));
        const QStringList lines = GuidanceText(Guidance::AboutTouchTyping).split(QStringLiteral("\r\n"));
        // The last 1 is the empty piece that split leaves after the closing line break.
        QCOMPARE(lines.size(), 14 + 8 + 1);
        QCOMPARE(lines.last(), QString());
        QCOMPARE(lines.at(4), QStringLiteral("しかし 2000年以降には、タッチタイプのできる日本人は、"));
        QVERIFY(GuidanceText(Guidance::WhyTouchTyping).startsWith(QStringLiteral("　手のひら")));
    }
};

QTEST_GUILESS_MAIN(tst_drill)
#include "tst_drill.moc"
