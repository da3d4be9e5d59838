// What the records have to tell the learner reaches the practice window: each notice once, over the
// window, while it is choosing, never in the middle of a drill or the demonstration.
#include "notices.h"
#include "practicewindow.h"

#include <QTimer>

using namespace keyflow;
using namespace keyflow::test;

namespace {

// Answers every question with its first answer, and remembers what it was asked.
class AnsweringMessages final : public MessageService {
public:
    void show(QWidget*, const QString& text, const QString&) override { shown << text; }
    bool askChoice(QWidget*, const QString& text, const QString&, const QString& first, const QString& second) override
    {
        asked << text + u'|' + first + u'|' + second;
        return true;
    }
    QStringList shown;
    QStringList asked;
};

} // namespace

class tst_Notices : public QObject {
    Q_OBJECT
private:
    PracticeFixture f;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(f.openDatabase());
    }

    void init() { f.reset(); }

    void shownOnceWhileChoosing()
    {
        auto w = f.makeWindow();
        Notices notices;
        w->setNotices(&notices);
        notices.post(QStringLiteral("一つ目"));
        notices.post(QStringLiteral("二つ目"));
        // After the handler that posted them, in their order, with the program's title.
        QVERIFY(f.messages.texts.isEmpty());
        QTRY_COMPARE(f.messages.texts, QStringList({ QStringLiteral("一つ目"), QStringLiteral("二つ目") }));
        QCOMPARE(f.messages.titles, QStringList({ QStringLiteral("Keyflow"), QStringLiteral("Keyflow") }));
        QVERIFY(notices.isEmpty());
        QTest::qWait(50);
        QCOMPARE(f.messages.texts.size(), 2);
    }

    void waitsForTheEndOfADrill_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("the last letter") << QStringLiteral("finished");
        QTest::newRow("the reset button") << QStringLiteral("cmdCancel");
    }

    void waitsForTheEndOfADrill()
    {
        QFETCH(QString, end);
        auto w = f.makeWindow();
        Notices notices;
        w->setNotices(&notices);
        child<QPushButton>(w.get(), QStringLiteral("cmdQZ"))->click();
        typeLetters(w.get(), "QRS");
        notices.post(QStringLiteral("バックアップを作れませんでした"));
        QTest::qWait(50);
        typeLetters(w.get(), "TUV");
        QTest::qWait(50);
        QVERIFY(f.messages.texts.isEmpty());
        QCOMPARE(w->sessionMode(), QStringLiteral("タイプ"));
        if (end == u"finished")
            typeLetters(w.get(), "WXYZ");
        else
            child<QPushButton>(w.get(), end)->click();
        QTRY_COMPARE(f.messages.texts, QStringList { QStringLiteral("バックアップを作れませんでした") });
        // The drill ended as it would have without the notice.
        QCOMPARE(f.storedRuns().size(), end == u"finished" ? 1 : 0);
    }

    void waitsForTheEndOfTheDemonstration()
    {
        auto w = f.makeWindow();
        Notices notices;
        w->setNotices(&notices);
        child<QPushButton>(w.get(), QStringLiteral("cmdDemo"))->click();
        QTRY_VERIFY(w->demoLetter() >= 2);
        notices.post(QStringLiteral("お知らせ"));
        QTest::qWait(400);
        QVERIFY(f.messages.texts.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!f.messages.texts.isEmpty(), 15000);
        QCOMPARE(w->sessionMode(), QStringLiteral("選択"));
        // Every letter of the demonstration was shown before the notice.
        QCOMPARE(
            child<QLabel>(w.get(), QStringLiteral("lblInput"))->text(), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    }

    void questionGivesTheAnswer()
    {
        AnsweringMessages messages;
        auto window = std::make_unique<frmKF>(f.clock, f.cues, messages);
        window->SetUpFrame();
        window->show();
        Notices notices;
        window->setNotices(&notices);
        QList<bool> answers;
        notices.ask(QStringLiteral("戻しますか"), QStringLiteral("戻す"), QStringLiteral("あとで"), [&](bool yes) {
            answers << yes;
            // What the answer leads to is told after it, in the same turn.
            notices.post(QStringLiteral("戻しました"));
        });
        QTRY_COMPARE(answers, QList<bool> { true });
        QCOMPARE(messages.asked, QStringList { QStringLiteral("戻しますか|戻す|あとで") });
        QTRY_COMPARE(messages.shown, QStringList { QStringLiteral("戻しました") });
    }
};

QTEST_MAIN(tst_Notices)
#include "tst_notices.moc"
