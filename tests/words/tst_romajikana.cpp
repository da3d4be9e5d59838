// The romaji window in kana input, as widgets: the choice of input, the kana on the picture and the
// keys it marks, keys judged by where they are whatever the active layout makes of them, kana input's
// lists and texts, what is stored, and the kana a keyboard without ¥ and ろ cannot type. On a real
// database and a data root of its own.
#include "drillline.h"
#include "kanacap.h"
#include "keyboardpicture.h"
#include "keycodes.h"
#include "layoutfixture.h"
#include "romajifixture.h"
#include "settings.h"

#include <QAbstractButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace keyflow;
using namespace keyflow::test;

namespace {

// What the active layout makes of a key, as the event names it: a JIS layout the key's legend, a US
// layout the US legend at that place (nothing for ¥ and ろ, which it lacks), an input method composing
// kana a key Qt has no name for.
enum class Active { Jp, Us, InputMethod };

int QtKeyOf(int code, Active active)
{
    switch (code) {
    case XKey::Space:
        return Qt::Key_Space;
    case XKey::Return:
        return Qt::Key_Return;
    case XKey::LeftShift:
    case XKey::RightShift:
        return Qt::Key_Shift;
    case XKey::ZenkakuHankaku:
        return Qt::Key_Zenkaku_Hankaku;
    case 114:
        return Qt::Key_Right;
    default:
        break;
    }
    const KanaLayoutKey* key = ShippedKanaLayout().keyAt(code);
    if (!key || active == Active::InputMethod)
        return Qt::Key_unknown;
    if (active == Active::Us) {
        static const QHash<int, int> us { { XKey::Caret, Qt::Key_Equal }, { XKey::At, Qt::Key_BracketLeft },
            { XKey::BracketLeft, Qt::Key_BracketRight }, { 48, Qt::Key_Apostrophe },
            { XKey::BracketRight, Qt::Key_Backslash }, { XKey::Ro, Qt::Key_unknown }, { XKey::Yen, Qt::Key_unknown } };
        if (us.contains(code))
            return us.value(code);
    }
    const QChar legend = key->legend.at(0);
    return legend == u'¥' ? int(Qt::Key_yen) : int(legend.toUpper().unicode());
}

quint64 Moment = 1;

void Send(QEvent::Type type, int code, Qt::KeyboardModifiers modifiers, Active active, bool flagged = false)
{
    QKeyEvent event(type, QtKeyOf(code, active), modifiers, quint32(code), 0, 0, QString(), flagged);
    event.setTimestamp(++Moment);
    QApplication::sendEvent(QApplication::focusWidget(), &event);
}

// A key pressed and released where it is; with Shift, the left Shift held around it as a hand does.
void Click(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier, Active active = Active::Jp)
{
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    if (shift)
        Send(QEvent::KeyPress, XKey::LeftShift, Qt::ShiftModifier, active);
    Send(QEvent::KeyPress, code, modifiers, active);
    Send(QEvent::KeyRelease, code, modifiers, active);
    if (shift)
        Send(QEvent::KeyRelease, XKey::LeftShift, Qt::NoModifier, active);
}

// Kana typed on their keys: が as か then ゛, a Shift kana with Shift.
void TypeKana(QStringView kana, Active active = Active::Jp)
{
    const auto units = ShippedKanaLayout().unitsOf(kana);
    if (!units)
        qFatal("no keys type %s", qPrintable(kana.toString()));
    for (const KanaInputUnit& unit : *units) {
        for (const KanaKeyPress& key : unit.keys)
            Click(key.code, key.shift ? Qt::ShiftModifier : Qt::NoModifier, active);
    }
}

// Keys written as X key codes: "12" a click, "s12" with Shift, "a12" with Alt, "h12" held down while
// the system repeats it three times without saying so.
void Play(const QString& keys)
{
    for (const QString& token : keys.split(u' ', Qt::SkipEmptyParts)) {
        const QChar mark = token.at(0);
        const int code = (mark.isDigit() ? token : token.mid(1)).toInt();
        if (mark == u's')
            Click(code, Qt::ShiftModifier);
        else if (mark == u'a')
            Click(code, Qt::AltModifier);
        else if (mark == u'h') {
            for (int i = 0; i < 4; ++i)
                Send(QEvent::KeyPress, code, Qt::NoModifier, Active::Jp);
            Send(QEvent::KeyRelease, code, Qt::NoModifier, Active::Jp);
        } else
            Click(code);
    }
}

// The keys the picture marks as the next, among the kana keys and both Shifts.
QList<int> MarkedKeys(KeyboardPicture* keyboard)
{
    QList<int> codes;
    for (const KanaLayoutKey& key : ShippedKanaLayout().keys()) {
        if (Marked(keyboard->keyAt(key.code)))
            codes << key.code;
    }
    for (const int shift : { XKey::LeftShift, XKey::RightShift }) {
        if (Marked(keyboard->keyAt(shift)))
            codes << shift;
    }
    return codes;
}

QStringList Labels(QComboBox* chooser)
{
    QStringList labels;
    for (int i = 0; i < chooser->count(); ++i)
        labels << chooser->itemText(i);
    return labels;
}

QString Value(const QString& sql)
{
    return Query(sql).value(1);
}

} // namespace

class tst_romajikana : public QObject, public RomajiWindowFixture {
    Q_OBJECT

    bool writeList(const QString& name, const QByteArray& lines) const
    {
        return WriteFile(m_root->filePath(QStringLiteral("words/") + name), lines);
    }

    // The window open in kana input, on the list or text with the label.
    std::unique_ptr<frmRomaji> openInKana(const QString& label)
    {
        auto w = open();
        Child<QRadioButton>(w.get(), "optKana")->click();
        if (!choose(w.get(), label))
            qWarning("no %s", qPrintable(label));
        return w;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(LoadSqliteLibraries(StageBin).ok());
    }
    void init() { QVERIFY(setUp()); }
    void cleanup() { ClosePracticeDb(); }

    // The input is chosen with its access key and kept for the next start; in kana input the style is
    // hidden, the picture shows the kana, and the chooser begins with the row drills; each input
    // remembers its own list; during a drill the input stays as it is.
    void inputIsChosenAndKept()
    {
        auto w = open();
        auto* romaji = Child<QRadioButton>(w.get(), "optRomaji");
        auto* kana = Child<QRadioButton>(w.get(), "optKana");
        auto* hepburn = Child<QRadioButton>(w.get(), "optHepburn");
        auto* chooser = Child<QComboBox>(w.get(), "cmbList");
        auto* keyboard = w->findChild<KeyboardPicture*>();
        QVERIFY(romaji->isChecked());
        QVERIFY(hepburn->isVisible());
        QVERIFY(!keyboard->showsKana());
        // No two controls share an access key.
        QStringList keys;
        for (QAbstractButton* button : w->findChildren<QAbstractButton*>())
            keys << button->text();
        for (QLabel* label : w->findChildren<QLabel*>())
            keys << label->text();
        QStringList letters;
        for (const QString& caption : keys) {
            const QRegularExpressionMatch access = QRegularExpression(QStringLiteral("&(\\w)")).match(caption);
            if (access.hasMatch())
                letters << access.captured(1).toUpper();
        }
        QCOMPARE(letters.size(), QSet<QString>(letters.begin(), letters.end()).size());
        QVERIFY(letters.contains(u"O"_qs) && letters.contains(u"A"_qs));

        QVERIFY(choose(w.get(), QStringLiteral("自分")));
        // A radio button's access key clicks it a moment later, as a click shows.
        QTest::keyClick(w.get(), Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(kana->isChecked());
        QCOMPARE(w->input(), KanaInput::Kana);
        QVERIFY(!hepburn->isVisible() && !Child<QRadioButton>(w.get(), "optKunrei")->isVisible());
        QVERIFY(keyboard->showsKana());
        QCOMPARE(keyboard->kanaCap(XKey::At)->kana(), QStringLiteral("゛"));
        QCOMPARE(keyboard->kanaCap(19)->kana() + keyboard->kanaCap(19)->shifted(), QStringLiteral("わを"));
        QCOMPARE(keyboard->kanaCap(XKey::Yen)->kana(), QStringLiteral("ー"));
        QCOMPARE(Labels(chooser).mid(0, 5),
            QStringList({ QStringLiteral("ホーム段"), QStringLiteral("上段"), QStringLiteral("下段"),
                QStringLiteral("数字段"), QStringLiteral("自分") }));
        QVERIFY(choose(w.get(), QStringLiteral("上段")));

        // Enter starts a drill, whose input cannot change while it runs; Esc ends it unstored.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(w->drillRunning());
        QCOMPARE(w->drill()->input(), KanaInput::Kana);
        QVERIFY(!kana->isEnabled() && !romaji->isEnabled());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w->drillRunning());
        QVERIFY(kana->isEnabled());
        QCOMPARE(Value(QStringLiteral("select count(*) from t_wordrun")), QStringLiteral("0"));

        w.reset();
        auto again = open();
        QVERIFY(Child<QRadioButton>(again.get(), "optKana")->isChecked());
        QCOMPARE(Child<QComboBox>(again.get(), "cmbList")->currentText(), QStringLiteral("上段"));
        QVERIFY(again->findChild<KeyboardPicture*>()->showsKana());
        QTest::keyClick(again.get(), Qt::Key_O, Qt::AltModifier);
        QTRY_COMPARE(again->input(), KanaInput::Romaji);
        QCOMPARE(Child<QComboBox>(again.get(), "cmbList")->currentText(), QStringLiteral("自分"));
        QVERIFY(!Labels(Child<QComboBox>(again.get(), "cmbList")).contains(QStringLiteral("ホーム段")));
        QVERIFY(!again->findChild<KeyboardPicture*>()->showsKana());
        QVERIFY(Child<QRadioButton>(again.get(), "optHepburn")->isVisible());
        QString stored;
        QVERIFY(ReadSetting(QStringLiteral("romaji.input"), QString(), stored).ok());
        QCOMPARE(stored, QStringLiteral("romaji"));
    }

    // A word typed key by key: whatever the active layout or input method names the keys, each is
    // judged by where it is. The guide shows the keys as kana (が as か then ゛), the picture marks the
    // next key and, for a Shift kana, the Shift the other hand holds; the drill is stored in kana input
    // with each kana's keys.
    void keysByWhereTheyAre_data()
    {
        QTest::addColumn<Active>("active");
        QTest::newRow("JIS layout") << Active::Jp;
        QTest::newRow("US layout") << Active::Us;
        QTest::newRow("input method composing") << Active::InputMethod;
    }
    void keysByWhereTheyAre()
    {
        QFETCH(Active, active);
        QVERIFY(writeList(QStringLiteral("学校.tsv"), "学校\tがっこう\n"));
        auto w = openInKana(QStringLiteral("学校"));
        QTest::mouseClick(start(w.get()), Qt::LeftButton);
        QVERIFY(w->drillRunning());
        auto* keyboard = w->findChild<KeyboardPicture*>();
        auto* guide = Child<DrillLine>(w.get(), "lblRomaji");
        auto* reading = Child<DrillLine>(w.get(), "lblReading");
        QCOMPARE(guide->text(), QStringLiteral("か゛っこう"));
        QCOMPARE(reading->text(), QStringLiteral("がっこう"));
        const struct {
            const char16_t* kana;
            int guideDone;
            int readingDone;
            QList<int> marked; // after the kana
        } steps[] = {
            { u"", 0, 0, { 28 } },
            { u"か", 1, 0, { XKey::At } },
            // っ on the left hand's Z key: the right Shift with it.
            { u"゛", 2, 1, { 52, XKey::RightShift } },
            { u"っ", 3, 2, { 56 } },
            { u"こ", 4, 3, { 13 } },
        };
        for (const auto& step : steps) {
            const QString kana = QString::fromUtf16(step.kana);
            if (kana == u"゛")
                Click(XKey::At, Qt::NoModifier, active);
            else if (!kana.isEmpty())
                TypeKana(kana, active);
            QCOMPARE(guide->done(), step.guideDone);
            QCOMPARE(reading->done(), step.readingDone);
            QCOMPARE(MarkedKeys(keyboard), step.marked);
        }
        TypeKana(u"う", active);
        QVERIFY(!w->drillRunning());
        QVERIFY(MarkedKeys(keyboard).isEmpty());
        QCOMPARE(Value(QStringLiteral("select list || ' ' || input || ' ' || keys || ' ' || misses from t_wordrun")),
            QStringLiteral("学校 kana 5 0"));
        QCOMPARE(Value(QStringLiteral("select group_concat(kana || '=' || typed, ' ') from t_kana")),
            QStringLiteral("が=か゛ っ=っ こ=こ う=う"));
    }

    // A wrong key is a miss of the kana being typed, ゛ where it does not belong too, and a key held is
    // one miss at most; the keys that type nothing, and keys held with Alt, are no keys of the drill.
    void wrongKeys_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("stored"); // keys, misses; each kana's misses
        QTest::newRow("right keys") << "12 53"
                                    << "2 0 あ:0 さ:0";
        QTest::newRow("a wrong key") << "28 12 53"
                                     << "3 1 あ:1 さ:0";
        QTest::newRow("゛ where it does not belong") << "12 34 53"
                                                     << "3 1 あ:0 さ:1";
        QTest::newRow("ぁ for あ") << "s12 12 53"
                                   << "3 1 あ:1 さ:0";
        QTest::newRow("Shift on a key with no Shift kana") << "12 s53"
                                                           << "2 0 あ:0 さ:0";
        QTest::newRow("the space bar and Enter") << "65 12 36 53"
                                                 << "4 2 あ:1 さ:1";
        QTest::newRow("Alt chords, an arrow, Shift, 全角") << "a12 114 50 49 12 53"
                                                           << "2 0 あ:0 さ:0";
        QTest::newRow("a wrong key held") << "h28 12 53"
                                          << "3 1 あ:1 さ:0";
        QTest::newRow("a right key held") << "h12 53"
                                          << "3 1 あ:0 さ:1";
    }
    void wrongKeys()
    {
        QFETCH(QString, keys);
        QFETCH(QString, stored);
        QVERIFY(writeList(QStringLiteral("朝.tsv"), "朝\tあさ\n"));
        auto w = openInKana(QStringLiteral("朝"));
        QTest::mouseClick(start(w.get()), Qt::LeftButton);
        Play(keys);
        QVERIFY(!w->drillRunning());
        QCOMPARE(Value(QStringLiteral("select keys || ' ' || misses || ' ' || "
                                      "(select group_concat(kana || ':' || misses, ' ') from t_kana) from t_wordrun")),
            stored);
    }

    // The row drills: ten strings of the row's kana, then words of the rows learnt so far.
    void rowDrill()
    {
        auto w = openInKana(QStringLiteral("ホーム段"));
        QVERIFY2(Notice(w.get()).startsWith(QStringLiteral("ホーム段のかなを並べた文字列を10")),
            qPrintable(Notice(w.get())));
        QTest::mouseClick(start(w.get()), Qt::LeftButton);
        QVERIFY(w->drillRunning());
        const QString row = QStringLiteral("ちとはしきくまのりれけむ");
        QVERIFY(w->drill()->wordCount() >= 10);
        for (int i = 0; i < 10; ++i) {
            const QString string = w->drill()->entryAt(i).reading;
            QVERIFY2(string.size() >= 3 && string.size() <= 5, qPrintable(string));
            for (const QChar c : string)
                QVERIFY2(row.contains(c), qPrintable(string));
        }
        TypeKana(w->drill()->word().reading);
        QCOMPARE(w->drill()->wordIndex(), 1);
    }

    // The weakest keys' drill in kana input goes by kana input's misses alone.
    void weakestByKanaInput()
    {
        auto w = openInKana(QStringLiteral("苦手なキー"));
        QVERIFY2(Notice(w.get()).contains(QStringLiteral("ランダム")), qPrintable(Notice(w.get())));
        QVERIFY(Exec({ QStringLiteral("insert into t_total_kana(input, kana, typed, misses) "
                                      "values('romaji', 'し', 10, 3)") }));
        QVERIFY(choose(w.get(), QStringLiteral("自分")));
        QVERIFY(choose(w.get(), QStringLiteral("苦手なキー")));
        QVERIFY2(Notice(w.get()).contains(QStringLiteral("ランダム")), qPrintable(Notice(w.get())));
        QVERIFY(Exec({ QStringLiteral("insert into t_total_kana(input, kana, typed, misses) "
                                      "values('kana', 'ね', 10, 3)") }));
        QVERIFY(choose(w.get(), QStringLiteral("自分")));
        QVERIFY(choose(w.get(), QStringLiteral("苦手なキー")));
        QCOMPARE(Notice(w.get()), QStringLiteral("かな入力の記録でミスの多いかなを多く含む言葉を選びます。"));
        QTest::mouseClick(start(w.get()), Qt::LeftButton);
        QVERIFY(w->drillRunning());
        QCOMPARE(w->drill()->input(), KanaInput::Kana);
    }

    // Entries with a character no kana key types (a digit, ゐ) are skipped and counted in kana input
    // alone.
    void entriesTheKeysCannotType()
    {
        const QString list = m_root->filePath(QStringLiteral("words/混ぜ.tsv"));
        QVERIFY(WriteFile(list, "二番\t2ばん\n井戸\tゐど\n猫\tねこ\n"));
        auto w = open();
        QVERIFY(choose(w.get(), QStringLiteral("混ぜ")));
        QCOMPARE(Notice(w.get()), QString());
        Child<QRadioButton>(w.get(), "optKana")->click();
        QVERIFY(choose(w.get(), QStringLiteral("混ぜ")));
        QCOMPARE(Notice(w.get()), QStringLiteral("かな入力で打てない 2 行を飛ばしました: ") + list);
        QTest::mouseClick(start(w.get()), Qt::LeftButton);
        QCOMPARE(w->drill()->wordCount(), 1);
        TypeKana(u"ねこ");
        QVERIFY(!w->drillRunning());
        QCOMPARE(Value(QStringLiteral("select words || ' ' || input from t_wordrun")), QStringLiteral("1 kana"));
    }

    // A text in kana input: a sentence the kana keys cannot type is left out and said; the others are
    // typed and stored as a text's drill in kana input, and a timed test of it as a test in kana input.
    void textInKanaInput()
    {
        QVERIFY(writeText(QStringLiteral("猫.txt"), "猫が好きです。猫は2です。今日は雨です。\n"));
        auto w = openInKana(QStringLiteral("猫（文章）"));
        QTRY_VERIFY(start(w.get())->isEnabled());
        QCOMPARE(Notice(w.get()), QStringLiteral("かな入力で打てない字（数字や英字など）のある 1 文は飛ばします。"));
        QTest::mouseClick(start(w.get()), Qt::LeftButton);
        QCOMPARE(w->drill()->wordCount(), 2);
        QCOMPARE(Child<QLabel>(w.get(), "lblNext")->text(), QStringLiteral("今日は雨です。"));
        TypeKana(u"ねこがすきです。");
        TypeKana(u"きょうはあめです。");
        QVERIFY(!w->drillRunning());
        QCOMPARE(
            Value(QStringLiteral("select kind || ' ' || text_start || ' ' || words || ' ' || input from t_wordrun")),
            QStringLiteral("text 0 2 kana"));
        QCOMPARE(Value(QStringLiteral("select typed from t_kana where kana = '。' limit 1")), QStringLiteral("。"));

        chooseTest(w.get(), 60);
        QTest::mouseClick(start(w.get()), Qt::LeftButton);
        TypeKana(u"ねこ");
        m_clock.advance(61);
        QTRY_VERIFY(!w->drillRunning());
        QCOMPARE(Value(QStringLiteral("select kind || ' ' || test_sec || ' ' || input from t_wordrun "
                                      "order by rowid desc limit 1")),
            QStringLiteral("test 60 kana"));
    }

    // The first drill in kana input that needs ー or ろ says once which kana a keyboard without those
    // keys cannot type: never again, never once the learner pressed one of the keys, not in romaji
    // input.
    void missingKanaSaidOnce_data()
    {
        QTest::addColumn<bool>("kana");
        QTest::addColumn<QString>("before"); // keys pressed before the drill
        QTest::addColumn<bool>("said");
        QTest::newRow("said") << true << "" << true;
        QTest::newRow("after the ¥ key was pressed") << true << "132" << false;
        QTest::newRow("after the ろ key was pressed") << true << "97" << false;
        QTest::newRow("in romaji input") << false << "" << false;
    }
    void missingKanaSaidOnce()
    {
        QFETCH(bool, kana);
        QFETCH(QString, before);
        QFETCH(bool, said);
        QVERIFY(writeList(QStringLiteral("珈琲.tsv"), "珈琲\tこーひー\n"));
        const QString notice = MissingKanaNotice(ShippedKanaLayout());
        QVERIFY(!notice.isEmpty());
        // A drill that needs neither says nothing, and leaves it for the one that does.
        auto w = openInKana(QStringLiteral("自分"));
        QTest::mouseClick(start(w.get()), Qt::LeftButton);
        QVERIFY(!Notice(w.get()).contains(notice));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        if (!kana)
            Child<QRadioButton>(w.get(), "optRomaji")->click();
        QVERIFY(choose(w.get(), QStringLiteral("珈琲")));
        Play(before);
        QTest::mouseClick(start(w.get()), Qt::LeftButton);
        QVERIFY(w->drillRunning());
        QCOMPARE(Notice(w.get()).contains(notice), said);
        w.reset();
        auto again = openInKana(QStringLiteral("珈琲"));
        QTest::mouseClick(start(again.get()), Qt::LeftButton);
        // Said, or the keys seen, it is never said again; in romaji input it was not said yet.
        QCOMPARE(Notice(again.get()).contains(notice), !kana);
    }
};

QTEST_MAIN(tst_romajikana)
#include "tst_romajikana.moc"
