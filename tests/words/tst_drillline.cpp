// A line of the drill display: where it stands as the typing goes on, what a change repaints, and
// the reading and surface it shows.
#include "drillline.h"

#include <QApplication>
#include <QPaintEvent>
#include <QTest>

using namespace keyflow;

namespace {
// Collects what the widget paints.
class PaintLog final : public QObject {
public:
    explicit PaintLog(QWidget* widget) { widget->installEventFilter(this); }
    QRegion painted;
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
            ++paints;
        }
        return false;
    }
};

QString Guide(int length)
{
    QString text;
    for (int i = 0; i < length; ++i)
        text += QChar(u'a' + i % 26);
    return text;
}
} // namespace

class TestDrillLine : public QObject {
    Q_OBJECT

private slots:
    void scroll_data();
    void scroll();
    void changedCharacters_data();
    void changedCharacters();
    void shownReading();
    void nextKeyAlwaysInView();
    void keyRepaintsItsCharacter();
    void surfaceFollowsTheReading();
};

void TestDrillLine::scroll_data()
{
    QTest::addColumn<int>("text");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("scroll");
    // A view 400 wide: a quarter is 100; the text's place being typed is 10 wide.
    QTest::newRow("fits: centred") << 300 << 120 << 0 << -50;
    QTest::newRow("fits exactly") << 400 << 390 << 0 << 0;
    QTest::newRow("from the start") << 1000 << 0 << 0 << 0;
    QTest::newRow("still in view") << 1000 << 289 << 0 << 0;
    QTest::newRow("a quarter from the right: moves") << 1000 << 291 << 0 << 191;
    QTest::newRow("stays once moved") << 1000 << 400 << 191 << 191;
    QTest::newRow("never beyond the end") << 1000 << 980 << 191 << 600;
    QTest::newRow("left behind on the left: back") << 1000 << 50 << 600 << 0;
    QTest::newRow("was centred") << 1000 << 500 << -30 << 400;
}

void TestDrillLine::scroll()
{
    QFETCH(int, text);
    QFETCH(int, left);
    QFETCH(int, current);
    QFETCH(int, scroll);
    QCOMPARE(LineScroll(text, 400, left, left + 10, current), scroll);
}

void TestDrillLine::changedCharacters_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("doneBefore");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("doneAfter");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("end");
    QTest::newRow("a right key") << "shinbun" << 2 << "shinbun" << 3 << 2 << 3;
    QTest::newRow("nothing") << "shinbun" << 2 << "shinbun" << 2 << 7 << 7;
    // The learner typed si where the guide said shi: the rest moves left.
    QTest::newRow("another spelling") << "shinbun" << 1 << "sinbun" << 2 << 1 << 7;
    QTest::newRow("the same length, one letter") << "tsu" << 1 << "tuu" << 1 << 1 << 2;
    QTest::newRow("a new entry") << "kasa" << 4 << "inu" << 0 << 0 << 4;
    QTest::newRow("from nothing") << "" << 0 << "inu" << 0 << 0 << 3;
}

void TestDrillLine::changedCharacters()
{
    QFETCH(QString, before);
    QFETCH(int, doneBefore);
    QFETCH(QString, after);
    QFETCH(int, doneAfter);
    QFETCH(int, first);
    QFETCH(int, end);
    QCOMPARE(ChangedCharacters(before, doneBefore, after, doneAfter), (CharacterSpan { first, end }));
}

void TestDrillLine::shownReading()
{
    // The entry's own characters where they are the units one for one: ！ and the capital as written.
    QCOMPARE(
        ShownReading(QStringLiteral("ABCです！"), { "a", "b", "c", "で", "す", "!" }), QStringLiteral("ABCです！"));
    // Half-width katakana are two characters of one unit: the units then.
    QCOMPARE(ShownReading(QStringLiteral("ｶﾞｽ"), { "が", "す" }), QStringLiteral("がす"));
    QCOMPARE(SurfaceFocus(20, 0, 10), 0);
    QCOMPARE(SurfaceFocus(20, 5, 10), 10);
    QCOMPARE(SurfaceFocus(7, 10, 10), 7);
    QCOMPARE(SurfaceFocus(7, 0, 0), 0);
}

// Typed to its end one key at a time, a guide far wider than its line keeps the next key in view at
// every key, and moves seldom.
void TestDrillLine::nextKeyAlwaysInView()
{
    QWidget window;
    window.resize(420, 60);
    DrillLine line(&window);
    line.setGeometry(10, 10, 400, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString text = Guide(200);
    line.setLine(text, 0);
    QVERIFY(line.textWidth() > 3 * line.width());
    QCOMPARE(line.scroll(), 0);
    int moves = 0;
    int scroll = line.scroll();
    for (int done = 0; done < text.size(); ++done) {
        line.setLine(text, done);
        QVERIFY2(line.characterLeft(done) >= 0 && line.characterRight(done) <= line.width(),
            qPrintable(QStringLiteral("key %1 at %2").arg(done).arg(line.characterLeft(done))));
        moves += line.scroll() != scroll ? 1 : 0;
        scroll = line.scroll();
    }
    QVERIFY2(moves < text.size() / 10, qPrintable(QString::number(moves)));
    // The end of the text stands at the line's end, not beyond it.
    line.setLine(text, int(text.size()));
    QCOMPARE(line.scroll(), line.textWidth() - line.width());
    // A short text is centred again.
    line.setLine(QStringLiteral("neko"), 0);
    QVERIFY(line.scroll() < 0);
    QCOMPARE(line.characterLeft(0), (line.width() - line.textWidth()) / 2);
}

// A key changes the colour of one character: only its pixels are painted again, and a spelling
// taken up from the middle repaints from there on, never the line before it.
void TestDrillLine::keyRepaintsItsCharacter()
{
    QWidget window;
    window.resize(420, 60);
    DrillLine line(&window);
    line.setGeometry(10, 10, 400, 30);
    line.setColours(Qt::black, Qt::gray);
    line.setLine(QStringLiteral("kyouhaamedesu"), 3);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    PaintLog log(&line);
    line.setLine(QStringLiteral("kyouhaamedesu"), 4);
    QTRY_VERIFY(log.paints > 0);
    const QRect key = log.painted.boundingRect();
    QVERIFY2(key.left() >= line.characterLeft(3) - 4 && key.right() <= line.characterRight(3) + 4,
        qPrintable(QStringLiteral("%1..%2 for %3..%4")
                       .arg(key.left())
                       .arg(key.right())
                       .arg(line.characterLeft(3))
                       .arg(line.characterRight(3))));

    log.painted = QRegion();
    log.paints = 0;
    line.setLine(QStringLiteral("kyouhaamedesu"), 4);
    QApplication::processEvents();
    QCOMPARE(log.paints, 0);

    // The centred line moves as a whole where its width changes; scrolled, only from the change on.
    line.setLine(Guide(100), 50);
    QApplication::processEvents();
    log.painted = QRegion();
    line.setLine(Guide(50) + QStringLiteral("x") + Guide(100).mid(51), 51);
    QTRY_VERIFY(!log.painted.isEmpty());
    QVERIFY(log.painted.boundingRect().left() >= line.characterLeft(50) - 4);
    QCOMPARE(line.doneColour(), QColor(Qt::black));
}

void TestDrillLine::surfaceFollowsTheReading()
{
    QWidget window;
    window.resize(220, 60);
    DrillLine line(&window);
    line.setGeometry(10, 10, 200, 30);
    window.show();
    const QString surface
        = QStringLiteral("東京特許許可局の局長は今日も急遽休暇を取って北海道の温泉でゆっくりと休んだ。");
    line.setLine(surface, 0, SurfaceFocus(int(surface.size()), 40, 60));
    const int focus = SurfaceFocus(int(surface.size()), 40, 60);
    QVERIFY(line.characterLeft(focus) >= 0 && line.characterRight(focus) <= line.width());
    QCOMPARE(line.done(), 0);
}

QTEST_MAIN(TestDrillLine)
#include "tst_drillline.moc"
