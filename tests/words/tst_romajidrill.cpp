// A romaji drill's result as the learner reads it: the time, the speeds and the accuracy.
#include "romajidrill.h"

#include <QTest>

using namespace keyflow;

class tst_RomajiDrill : public QObject {
    Q_OBJECT
private slots:
    void resultText_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<int>("kana");
        QTest::addColumn<int>("keys");
        QTest::addColumn<int>("misses");
        QTest::addColumn<QStringList>("weakest");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a minute") << qint64(60000) << 120 << 250 << 5 << QStringList()
                                  << QStringLiteral("60.0秒　120かな/分　250キー/分　正確さ 98.0%");
        QTest::newRow("half a minute") << qint64(30000) << 45 << 70 << 0 << QStringList()
                                       << QStringLiteral("30.0秒　90かな/分　140キー/分　正確さ 100.0%");
        QTest::newRow("rounded speeds, weakest kana")
            << qint64(12345) << 31 << 47 << 7 << QStringList { QStringLiteral("し"), QStringLiteral("っ") }
            << QStringLiteral("12.3秒　151かな/分　228キー/分　正確さ 85.1%\n苦手なかな: し、っ");
        QTest::newRow("no key") << qint64(0) << 0 << 0 << 0 << QStringList()
                                << QStringLiteral("0.0秒　0かな/分　0キー/分　正確さ 100.0%");
    }

    void resultText()
    {
        QFETCH(qint64, ms);
        QFETCH(int, kana);
        QFETCH(int, keys);
        QFETCH(int, misses);
        QFETCH(QStringList, weakest);
        QFETCH(QString, expected);
        QCOMPARE(RomajiResultText(RomajiResult { ms, kana, keys, misses, weakest }), expected);
    }
};

QTEST_GUILESS_MAIN(tst_RomajiDrill)
#include "tst_romajidrill.moc"
