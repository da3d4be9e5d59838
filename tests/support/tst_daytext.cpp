// Tests of the fixed text forms of days and times.
#include "daytext.h"

#include <QTest>

using namespace keyflow;

// Checks the conversions between dates and their text forms in both directions. made() turns a
// moment into its day, time and compact day texts, then parses the two day texts back, while
// parsed() gives ParseYmd near misses of the stored form. Each _data slot fills the rows that Qt
// Test passes, one call per row, to the slot of the same name.
class TestDayText : public QObject {
    Q_OBJECT
private slots:
    void made_data();
    void made();
    void parsed_data();
    void parsed();
};

void TestDayText::made_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("ymd");
    QTest::addColumn<QString>("hns");
    QTest::addColumn<QString>("compact");
    QTest::newRow("padded") << QDateTime(QDate(2024, 5, 7), QTime(9, 5, 3)) << QStringLiteral("2024/05/07")
                            << QStringLiteral("09:05:03") << QStringLiteral("20240507");
    QTest::newRow("midnight, new year") << QDateTime(QDate(2025, 1, 1), QTime(0, 0)) << QStringLiteral("2025/01/01")
                                        << QStringLiteral("00:00:00") << QStringLiteral("20250101");
    // The 999 milliseconds are dropped, not rounded up, so the time stays 23:59:59 and the day
    // does not roll over into 2025.
    QTest::newRow("last second") << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999))
                                 << QStringLiteral("2024/12/31") << QStringLiteral("23:59:59")
                                 << QStringLiteral("20241231");
}

// The same texts whatever the learner's locale, in the order of time.
void TestDayText::made()
{
    QFETCH(QDateTime, moment);
    QFETCH(QString, ymd);
    QFETCH(QString, hns);
    QFETCH(QString, compact);
    // Arabic as used in Egypt writes its own digits, so a conversion that took digits from the
    // default locale would fail the comparisons below.
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    QCOMPARE(YmdText(moment), ymd);
    QCOMPARE(YmdText(moment.date()), ymd);
    QCOMPARE(HnsText(moment), hns);
    QCOMPARE(CompactDayText(moment.date()), compact);
    QLocale::setDefault(QLocale::c());
    QCOMPARE(ParseYmd(ymd), moment.date());
    QCOMPARE(ParseCompactDay(compact), moment.date());
}

void TestDayText::parsed_data()
{
    QTest::addColumn<QString>("ymd");
    QTest::addColumn<QDate>("day");
    QTest::newRow("stored form") << QStringLiteral("2024/02/29") << QDate(2024, 2, 29);
    // 2023 is no leap year, so the well-formed text still gives a null date.
    QTest::newRow("no such day") << QStringLiteral("2023/02/29") << QDate();
    QTest::newRow("unpadded") << QStringLiteral("2024/5/7") << QDate();
    QTest::newRow("other separator") << QStringLiteral("2024-05-07") << QDate();
    // The sign keeps the field two characters wide, so a check of the length alone would let it
    // through.
    QTest::newRow("sign in a field") << QStringLiteral("2024/-5/07") << QDate();
    QTest::newRow("trailing text") << QStringLiteral("2024/05/07 ") << QDate();
    QTest::newRow("full-width digit") << QStringLiteral("2024/05/０7") << QDate();
    QTest::newRow("empty") << QString() << QDate();
}

void TestDayText::parsed()
{
    QFETCH(QString, ymd);
    QFETCH(QDate, day);
    QCOMPARE(ParseYmd(ymd), day);
}

QTEST_GUILESS_MAIN(TestDayText)
#include "tst_daytext.moc"
