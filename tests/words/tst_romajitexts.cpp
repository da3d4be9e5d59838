// The romaji window with the learner's texts, as widgets: texts in the chooser, made ready with their
// readings, typed a stretch at a time from where the learner left off, bad texts said, a long text's
// progress and a long sentence kept in view. On a real database and a data root of its own.
#include "dlgreadings.h"
#include "dlgtextadd.h"
#include "drillline.h"
#include "readingsmodel.h"
#include "romajifixture.h"
#include "romajiguide.h"
#include "romajiwindow.h"
#include "settings.h"
#include "textfile.h"
#include "textpreparer.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QRadioButton>
#include <QStandardPaths>

using namespace keyflow;
using namespace keyflow::test;

namespace {

// Pastes the text into 文章を追加's dialog under the name 天気 and saves it; true once the window has
// made it ready.
bool AddText(frmRomaji* window, const QString& text)
{
    OnDialog<dlgTextAdd>([text](dlgTextAdd* dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral(" 文章の追加"));
        QApplication::clipboard()->setText(text);
        QTest::keyClick(Child<QPlainTextEdit>(dialog, "txtText"), Qt::Key_V, Qt::ControlModifier);
        Child<QLineEdit>(dialog, "txtName")->setText(QStringLiteral("天気"));
        QTest::mouseClick(Child<QPushButton>(dialog, "cmdSave"), Qt::LeftButton);
        // A refused save leaves the dialog open: the test closes it.
        if (dialog->isVisible())
            dialog->reject();
    });
    QTest::mouseClick(Child<QPushButton>(window, "cmdAddText"), Qt::LeftButton);
    return QTest::qWaitFor([window] { return !window->preparing(); }, 5000);
}

} // namespace

class tst_romajitexts : public QObject, public RomajiWindowFixture {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(LoadSqliteLibraries(StageBin).ok());
    }
    void init() { QVERIFY(setUp()); }
    void cleanup() { ClosePracticeDb(); }

    // The learner's texts stand with the learner's lists, by file name; the readings button is for a
    // text only; the text chosen comes back.
    void textsAmongOwnLists()
    {
        QVERIFY(writeText(QStringLiteral("天気.txt"), "今日は雨です。\n"));
        QVERIFY(writeText(QStringLiteral("あさ.txt"), "明日は晴れです。\n"));
        QVERIFY(writeText(QStringLiteral("メモ.md"), "雨\n"));
        auto w = open();
        auto* chooser = Child<QComboBox>(w.get(), "cmbList");
        QStringList labels;
        for (int i = 0; i < chooser->count(); ++i)
            labels << chooser->itemText(i);
        QCOMPARE(labels,
            QStringList({ QStringLiteral("あさ（文章）"), QStringLiteral("天気（文章）"), QStringLiteral("自分"),
                QStringLiteral("レベル2 すべての段"), QStringLiteral("苦手なキー") }));
        auto* readings = Child<QPushButton>(w.get(), "cmdReadings");
        QVERIFY(choose(w.get(), QStringLiteral("天気（文章）")));
        QVERIFY(readings->isEnabled());
        QVERIFY(start(w.get())->isEnabled());
        QVERIFY(QFile::exists(texts() + QStringLiteral("/天気.yomi.tsv")));
        QVERIFY(choose(w.get(), QStringLiteral("自分")));
        QVERIFY(!readings->isEnabled());
        QVERIFY(choose(w.get(), QStringLiteral("天気（文章）")));
        w.reset();
        auto again = open();
        QCOMPARE(Child<QComboBox>(again.get(), "cmbList")->currentText(), QStringLiteral("天気（文章）"));
        QTRY_VERIFY(start(again.get())->isEnabled());
    }

    // A drill of a text is ten sentences from where the last one ended, shown with the next
    // sentence dimmed below; at the text's end the next drill begins it again.
    void textTypedFromWhereLeftOff()
    {
        QVERIFY(writeText(QStringLiteral("猫.txt"), Numbered(12)));
        auto w = open();
        QVERIFY(choose(w.get(), QStringLiteral("猫（文章）")));
        QTest::mouseClick(start(w.get()), Qt::LeftButton);
        QVERIFY(w->drillRunning());
        QCOMPARE(w->drill()->wordCount(), 10);
        auto* next = Child<QLabel>(w.get(), "lblNext");
        QCOMPARE(next->text(), QStringLiteral("ねこ2。"));
        QCOMPARE(next->palette().color(QPalette::WindowText), NextEntryColour);
        QCOMPARE(Child<DrillLine>(w.get(), "lblWord")->text(), QStringLiteral("ねこ1。"));
        QCOMPARE(Child<QLabel>(w.get(), "lblProgress")->text(), QStringLiteral("1 / 10"));
        for (int i = 0; i < 10; ++i)
            TypeEntry(w.get(), *w);
        QVERIFY(!w->drillRunning());
        QCOMPARE(Query(QStringLiteral("select list || ' ' || kind || ' ' || text_start || ' ' || words as r "
                                      "from t_wordrun"))
                     .value(1),
            QStringLiteral("猫 text 0 10"));

        // The rest of the text, then its start again.
        QTest::mouseClick(start(w.get()), Qt::LeftButton);
        QCOMPARE(w->drill()->wordCount(), 2);
        QCOMPARE(Child<DrillLine>(w.get(), "lblWord")->text(), QStringLiteral("ねこ11。"));
        TypeEntry(w.get(), *w);
        QCOMPARE(next->text(), QString());
        TypeEntry(w.get(), *w);
        QVERIFY(!w->drillRunning());
        QVERIFY2(Notice(w.get()).contains(QStringLiteral("次は初めから")), qPrintable(Notice(w.get())));
        QCOMPARE(Query(QStringLiteral("select text_start from t_wordrun order by rowid desc limit 1")).value(1),
            QStringLiteral("10"));
        w.reset();
        auto again = open();
        QTRY_VERIFY(start(again.get())->isEnabled());
        QTest::mouseClick(start(again.get()), Qt::LeftButton);
        QCOMPARE(Child<DrillLine>(again.get(), "lblWord")->text(), QStringLiteral("ねこ1。"));
        // Escape leaves the place where it was.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QString place;
        QVERIFY(ReadSetting(QStringLiteral("romaji.text.猫.txt"), QString(), place).ok());
        QCOMPARE(place, QStringLiteral("0\tねこ1。"));
    }

    // Chosen, a text with a word the reader does not know opens its readings; a reading given there
    // makes its sentence one to type, and until then the sentence is left out and said.
    void unreadWordOpensTheReadings()
    {
        QVERIFY(writeText(QStringLiteral("某.txt"), "某は猫です。今日は雨です。\n"));
        auto w = open();
        bool opened = false;
        OnDialog<dlgReadings>([&opened](dlgReadings* dialog) {
            opened = true;
            QTest::mouseClick(Child<QPushButton>(dialog, "cmdCancel"), Qt::LeftButton);
        });
        QVERIFY(choose(w.get(), QStringLiteral("某（文章）")));
        QTRY_VERIFY(opened);
        QVERIFY2(Notice(w.get()).contains(QStringLiteral("1 文は飛ばします")), qPrintable(Notice(w.get())));
        QVERIFY(start(w.get())->isEnabled());
        QTest::mouseClick(start(w.get()), Qt::LeftButton);
        QCOMPARE(w->drill()->wordCount(), 1);
        QTest::keyClick(Focus(w.get()), Qt::Key_Escape);

        OnDialog<dlgReadings>([](dlgReadings* dialog) {
            ReadingsModel* model = dialog->model();
            const QModelIndex unread = model->nextUnread({});
            QVERIFY(model->setData(unread, QStringLiteral("なにがし")));
            QTest::mouseClick(Child<QPushButton>(dialog, "cmdSave"), Qt::LeftButton);
        });
        QTest::mouseClick(Child<QPushButton>(w.get(), "cmdReadings"), Qt::LeftButton);
        QCOMPARE(Notice(w.get()), QString());
        QTest::mouseClick(start(w.get()), Qt::LeftButton);
        QCOMPARE(w->drill()->wordCount(), 2);
        QCOMPARE(w->drill()->word().reading, QStringLiteral("なにがしはねこです。"));
        QVERIFY(FileBytes(texts() + QStringLiteral("/某.yomi.tsv")).contains("なにがしはねこです。"));
    }

    // Without MeCab a text cannot be read: the window says so with the package to install, and the
    // word lists are typed as before.
    void readerMissing()
    {
        QVERIFY(writeText(QStringLiteral("天気.txt"), "今日は雨です。\n"));
        auto w = open(m_reader.opener(false));
        QVERIFY(choose(w.get(), QStringLiteral("天気（文章）")));
        QVERIFY2(Notice(w.get()).contains(QStringLiteral("mecab-ipadic-utf8")), qPrintable(Notice(w.get())));
        QVERIFY(!start(w.get())->isEnabled());
        QVERIFY(!Child<QPushButton>(w.get(), "cmdReadings")->isEnabled());
        QVERIFY(choose(w.get(), QStringLiteral("自分")));
        QCOMPARE(Notice(w.get()), QString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(w->drillRunning());
    }

    void badTexts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("typable");
        QTest::newRow("not UTF-8") << QByteArray("\x89\x4c\x82\xcd\x89\x4a\x82\xc5\x82\xb7\x81\x42\n")
                                   << QStringLiteral("UTF-8 のテキストではありません: 悪い.txt") << false;
        QTest::newRow("empty") << QByteArray() << QStringLiteral("文章がありません（空のファイルです）: 悪い.txt")
                               << false;
        QTest::newRow("blank lines only")
            << QByteArray(" \n\n\t\n") << QStringLiteral("文章がありません（空のファイルです）: 悪い.txt") << false;
        QTest::newRow("too large") << QByteArray(MaxTextBytes + 1, 'a')
                                   << QStringLiteral("文章が大きすぎます（2 MB まで）: 悪い.txt") << false;
        QTest::newRow("emoji only") << QByteArray("\xF0\x9F\x98\x80\xF0\x9F\x8D\xA3\n")
                                    << QStringLiteral("入力できる文字がありません: 悪い.txt") << false;
        // Characters no key types are left out and counted; the rest is typed.
        QTest::newRow("emoji and controls among the text")
            << QByteArray("今日は\xF0\x9F\x98\x80雨です\x07。\xE2\x99\xAA\n")
            << QStringLiteral("入力できない文字（絵文字や記号など）3 字を除きました。") << true;
    }

    // Every bad text reaches the learner as a message, and nothing is typed that cannot be.
    void badTexts()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, notice);
        QFETCH(bool, typable);
        QVERIFY(writeText(QStringLiteral("悪い.txt"), bytes));
        auto w = open();
        QVERIFY(choose(w.get(), QStringLiteral("悪い（文章）")));
        QCOMPARE(Notice(w.get()), notice);
        QCOMPARE(start(w.get())->isEnabled(), typable);
        if (typable) {
            QTest::mouseClick(start(w.get()), Qt::LeftButton);
            QCOMPARE(w->drill()->word().surface, QStringLiteral("今日は雨です。"));
        }
    }

    // 文章を追加 saves a pasted text, which is then in the chooser, chosen and ready; a name taken
    // is replaced only when the learner says so.
    void addedTextIsChosen()
    {
        QVERIFY(writeText(QStringLiteral("天気.txt"), "今日は雨です。\n"));
        auto w = open();
        QVERIFY(choose(w.get(), QStringLiteral("自分")));
        const auto add = [&w](const QString& text) { return AddText(w.get(), text); };
        m_messages.answerYes = false;
        QVERIFY(add(QStringLiteral("明日は晴れです。")));
        QCOMPARE(m_messages.questions.size(), 1);
        QVERIFY2(m_messages.questions.front().contains(QStringLiteral("「天気」")),
            qPrintable(m_messages.questions.front()));
        QCOMPARE(FileBytes(texts() + QStringLiteral("/天気.txt")), QByteArray("今日は雨です。\n"));
        QCOMPARE(Child<QComboBox>(w.get(), "cmbList")->currentText(), QStringLiteral("自分"));

        m_messages.answerYes = true;
        QVERIFY(add(QStringLiteral("明日は晴れです。\n猫が好きです。")));
        QCOMPARE(Child<QComboBox>(w.get(), "cmbList")->currentText(), QStringLiteral("天気（文章）"));
        QVERIFY(start(w.get())->isEnabled());
        QTest::mouseClick(start(w.get()), Qt::LeftButton);
        QCOMPARE(w->drill()->wordCount(), 2);
        QCOMPARE(w->drill()->word().surface, QStringLiteral("明日は晴れです。"));
    }

    // A text added in kana input joins kana input's lists: the row drills stay first.
    void addedTextInKanaInput()
    {
        auto w = open();
        Child<QRadioButton>(w.get(), "optKana")->click();
        auto* chooser = Child<QComboBox>(w.get(), "cmbList");
        QCOMPARE(chooser->itemText(0), QStringLiteral("ホーム段"));
        QVERIFY(AddText(w.get(), QStringLiteral("明日は晴れです。")));
        QCOMPARE(chooser->currentText(), QStringLiteral("天気（文章）"));
        QCOMPARE(chooser->itemText(0), QStringLiteral("ホーム段"));
    }

    // A long text shows its progress while the window goes on; cancelled, nothing is kept of it.
    void longTextShowsProgress()
    {
        QVERIFY(writeText(QStringLiteral("長い.txt"), Numbered(300, "今日は雨です")));
        GatedReader reader;
        auto w = open([&reader](QString&) -> SentenceReader* { return &reader; });
        auto* chooser = Child<QComboBox>(w.get(), "cmbList");
        const int index = chooser->findText(QStringLiteral("長い（文章）"));
        chooser->setCurrentIndex(index);
        emit chooser->activated(index);
        QTRY_VERIFY(reader.waiting > 0);
        QVERIFY(w->preparing());
        QVERIFY(!start(w.get())->isEnabled());
        // The reader is stuck on its first sentence, and the window still shows its progress.
        QProgressDialog* progress = nullptr;
        QTRY_VERIFY(
            (progress = w->findChild<QProgressDialog*>(QStringLiteral("dlgPreparing"))) && progress->isVisible());
        QCOMPARE(progress->windowTitle(), QStringLiteral(" 読みの作成"));
        QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
        reader.gate.release(100000);
        QTRY_VERIFY(!w->preparing());
        QCOMPARE(Notice(w.get()), CancelledText());
        QVERIFY(!start(w.get())->isEnabled());
        QVERIFY(!QFile::exists(texts() + QStringLiteral("/長い.yomi.tsv")));
        QTRY_VERIFY(!w->findChild<QProgressDialog*>(QStringLiteral("dlgPreparing")));

        // Chosen again and let through, it is read whole.
        QVERIFY(choose(w.get(), QStringLiteral("長い（文章）")));
        QVERIFY(start(w.get())->isEnabled());
        QTest::mouseClick(start(w.get()), Qt::LeftButton);
        QCOMPARE(w->drill()->word().reading, QStringLiteral("きょうはあめです1。"));
    }

    // A sentence wider than the window: its guide, reading and surface keep the next key in view.
    void longSentenceStaysInView()
    {
        QVERIFY(writeText(QStringLiteral("長文.txt"),
            "東京へ行くのが好きです、今日は雨ですが明日は晴れです、東京へ行くのが好きです、猫が好きです。\n"));
        auto w = open();
        QVERIFY(choose(w.get(), QStringLiteral("長文（文章）")));
        QTest::mouseClick(start(w.get()), Qt::LeftButton);
        auto* romaji = Child<DrillLine>(w.get(), "lblRomaji");
        auto* reading = Child<DrillLine>(w.get(), "lblReading");
        QVERIFY2(romaji->textWidth() > romaji->width(), qPrintable(QString::number(romaji->textWidth())));
        const int keys = int(w->drill()->entry().guide().size());
        for (int i = 0; i < keys - 1; ++i) {
            Type(w.get(), w->drill()->entry().guide().left(1));
            const int done = romaji->done();
            QCOMPARE(done, i + 1);
            QVERIFY2(romaji->characterLeft(done) >= 0 && romaji->characterRight(done) <= romaji->width(),
                qPrintable(QStringLiteral("key %1 at %2").arg(done).arg(romaji->characterLeft(done))));
            QVERIFY(reading->characterLeft(reading->done()) >= 0
                && reading->characterRight(reading->done()) <= reading->width());
        }
        QVERIFY(romaji->scroll() > 0);
        QCOMPARE(romaji->doneColour(), GuideTypedColor);
        QCOMPARE(reading->doneColour(), GuideTypedColor);
    }
};

QTEST_MAIN(tst_romajitexts)
#include "tst_romajitexts.moc"
