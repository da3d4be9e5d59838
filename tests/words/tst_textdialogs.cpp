// The dialogs of the learner's texts as widgets: adding a text (paste, name, save, a name taken) and
// checking its readings (the unread marked, a reading typed over, the next unread, saving).
#include "dlgreadings.h"
#include "dlgtextadd.h"
#include "fakereader.h"
#include "fakes.h"
#include "readingsmodel.h"
#include "romajiwidgets.h"
#include "storefixture.h"
#include "yomifile.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace keyflow;
using namespace keyflow::test;

namespace {
// Typed as an input method delivers text: a key event carrying it.
void TypeText(QWidget* target, const QString& text)
{
    // One click event per character, sent straight to the target whether or not it has focus. The
    // key code is unknown, so a widget can only go by the text the event carries.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Sentences 1 and 2 still have a kanji in their reading (鬱, 某), which is what makes them unread;
// sentence 0 is read throughout. The 東京 entry stands apart from the sentences: it gets no row in
// the view, yet saving has to keep it.
const YomiFile Readings { { Word { QStringLiteral("今日は雨。"), QStringLiteral("きょうはあめ。") },
                              Word { QStringLiteral("鬱です"), QStringLiteral("鬱です") },
                              Word { QStringLiteral("猫が某"), QStringLiteral("ねこが某") } },
    { Word { QStringLiteral("東京"), QStringLiteral("とーきょー") } } };
} // namespace

// Each test opens a real dialog over a fresh temporary folder, drives it through key and mouse
// events or its model, and then looks at three things: the widgets, the messages recorded in place
// of message boxes, and the files on disk.
class TestTextDialogs : public QObject {
    Q_OBJECT
private:
    // Held by pointer so that init() can swap in a new folder; the old one is deleted with its
    // contents.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The dialogs report to this same object, so what they say can be read here, and answerYes can
    // be changed while a dialog is open.
    RecordingMessages m_messages;
    LexiconReader m_reader;

    // Just the path: nothing creates the folder beforehand, and refused() relies on that.
    QString texts() const { return m_dir->filePath(QStringLiteral("texts")); }

    std::unique_ptr<dlgTextAdd> openAdd()
    {
        auto dialog = std::make_unique<dlgTextAdd>(texts(), m_messages);
        dialog->show();
        // QApplication::focusWidget() is null while no window of the application is active, so the
        // focus checks depend on this and on the wait below.
        QApplication::setActiveWindow(dialog.get());
        // A warning rather than QVERIFY, because that macro leaves by a bare return, which a
        // function returning a value can't have.
        if (!QTest::qWaitForWindowActive(dialog.get()))
            qWarning("the dialog did not become active");
        return dialog;
    }

    std::unique_ptr<dlgReadings> openReadings(bool withReader = true)
    {
        // The readings are handed over in memory and the path names a file that doesn't exist yet,
        // so finding it later means the dialog wrote it.
        auto dialog = std::make_unique<dlgReadings>(m_dir->filePath(QStringLiteral("a.yomi.tsv")),
            QStringLiteral("a.txt"), Readings, m_reader.opener(withReader), m_messages);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        if (!QTest::qWaitForWindowActive(dialog.get()))
            qWarning("the dialog did not become active");
        return dialog;
    }

private slots:
    // Qt Test runs this before each test function and again before each data row, so no files,
    // messages or answers carry over.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_messages = RecordingMessages();
    }

    // The learner pastes a text with Ctrl+V, names it and saves: the file is in the texts folder.
    void pasteNameSave()
    {
        auto dialog = openAdd();
        QCOMPARE(dialog->windowTitle(), QStringLiteral(" 文章の追加"));
        auto* text = Child<QPlainTextEdit>(dialog.get(), "txtText");
        // The text box has the focus from the start, so a paste needs no click first.
        QCOMPARE(QApplication::focusWidget(), text);
        QApplication::clipboard()->setText(QStringLiteral("今日は雨。\n明日は晴れ。"));
        QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(text->toPlainText(), QStringLiteral("今日は雨。\n明日は晴れ。"));
        TypeText(Child<QLineEdit>(dialog.get(), "txtName"), QStringLiteral("日記"));
        QTest::mouseClick(Child<QPushButton>(dialog.get(), "cmdSave"), Qt::LeftButton);
        // Checked before the result, so that a refused save fails here and shows the message.
        QCOMPARE(m_messages.texts, QStringList {});
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->savedPath(), texts() + QStringLiteral("/日記.txt"));
        // The pasted text had no newline at its end; the saved file has one.
        QCOMPARE(FileBytes(dialog->savedPath()), QByteArray("今日は雨。\n明日は晴れ。\n"));
    }

    // The message column holds just how the message begins, and focus the object name of the box
    // that should have it afterwards.
    void refused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // Spaces and line breaks alone count as no text.
        QTest::newRow("no text") << QStringLiteral(" \n ") << QStringLiteral("a")
                                 << QStringLiteral("文章を入れてください。") << QStringLiteral("txtText");
        QTest::newRow("no name") << QStringLiteral("雨") << QString() << QStringLiteral("名前を入れてください。")
                                 << QStringLiteral("txtName");
        // Taken as a path, this name would lead out of the texts folder.
        QTest::newRow("a path for a name")
            << QStringLiteral("雨") << QStringLiteral("../a") << QStringLiteral("名前には次の文字を使えません")
            << QStringLiteral("txtName");
    }

    // Saving refuses with a message and stays open, the box to mend in focus; nothing is written.
    void refused()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        auto dialog = openAdd();
        Child<QPlainTextEdit>(dialog.get(), "txtText")->setPlainText(text);
        Child<QLineEdit>(dialog.get(), "txtName")->setText(name);
        QTest::mouseClick(Child<QPushButton>(dialog.get(), "cmdSave"), Qt::LeftButton);
        // Comes before the indexing below: with no message recorded, texts[0] would be out of
        // range.
        QCOMPARE(m_messages.texts.size(), 1);
        QVERIFY2(m_messages.texts[0].startsWith(message), qPrintable(m_messages.texts[0]));
        QCOMPARE(m_messages.titles[0], QStringLiteral(" 文章の追加"));
        QVERIFY(dialog->isVisible());
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        // Not even the folder is made when a save is refused.
        QVERIFY(!QFile::exists(texts()));
    }

    // A name already taken is replaced only when the learner agrees.
    void takenName()
    {
        // Both answers start from the same state: the old file is written afresh, and the messages
        // are cleared so that each round expects exactly one question.
        for (const bool agree : { false, true }) {
            QVERIFY(QDir().mkpath(texts()));
            QFile old(texts() + QStringLiteral("/日記.txt"));
            QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate) && old.write("前の文章\n") > 0);
            // Closing flushes the old text to disk before the dialog deals with the file.
            old.close();
            m_messages = RecordingMessages();
            m_messages.answerYes = agree;
            auto dialog = openAdd();
            Child<QPlainTextEdit>(dialog.get(), "txtText")->setPlainText(QStringLiteral("新しい文章"));
            Child<QLineEdit>(dialog.get(), "txtName")->setText(QStringLiteral("日記"));
            // Return in the name box saves, just as the button does.
            QTest::keyClick(Child<QLineEdit>(dialog.get(), "txtName"), Qt::Key_Return);
            QCOMPARE(m_messages.questions,
                QStringList { QStringLiteral("「日記」という名前の文章はもうあります。置き換えますか？") });
            QCOMPARE(dialog->isVisible(), !agree);
            QCOMPARE(FileBytes(old.fileName()), agree ? QByteArray("新しい文章\n") : QByteArray("前の文章\n"));
        }
    }

    // A paste too large to save is refused before it is taken in.
    void largePasteRefused()
    {
        auto dialog = openAdd();
        auto* text = Child<QPlainTextEdit>(dialog.get(), "txtText");
        // 2,097,153 characters, one more than 2 × 1024 × 1024; in UTF-8 each あ takes three bytes,
        // 6,291,459 in all.
        QApplication::clipboard()->setText(QStringLiteral("あ").repeated(2 * 1024 * 1024 + 1));
        QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
        // The paste is dropped whole, not cut down to a size that would fit.
        QCOMPARE(text->toPlainText(), QString());
        QCOMPARE(m_messages.texts.size(), 1);
        QVERIFY(m_messages.texts[0].contains(QStringLiteral("大きすぎます")));
    }

    // The sentences and their words; the unread ones in colour with their mark, the first of them
    // current, the count below.
    void readingsShown()
    {
        auto dialog = openReadings();
        QCOMPARE(dialog->windowTitle(), QStringLiteral(" 読みの確認"));
        auto* view = Child<QTreeView>(dialog.get(), "tvwReadings");
        ReadingsModel* model = dialog->model();
        QCOMPARE(model->rowCount(), 3);
        // Top-level rows are sentences and their children are words: 鬱です splits into 鬱 and です.
        const QModelIndex line = model->index(1, 0);
        QVERIFY(view->isExpanded(line));
        QCOMPARE(model->rowCount(line), 2);
        const QModelIndex word = model->index(0, ReadingsModel::ReadingColumn, line);
        QCOMPARE(model->index(0, 0, line).data().toString(), QStringLiteral("鬱"));
        // The file has 鬱 as its own reading here; the cell shows it as empty.
        QCOMPARE(word.data().toString(), QString());
        QCOMPARE(word.data(Qt::BackgroundRole).value<QColor>(), UnreadBackground);
        QCOMPARE(word.data(Qt::ForegroundRole).value<QColor>(), UnreadText);
        QCOMPARE(word.siblingAtColumn(ReadingsModel::MarkColumn).data().toString(), QStringLiteral("読みなし"));
        // A sentence's mark counts its unread words, whereas the label at the bottom counts
        // sentences that have one.
        QCOMPARE(line.siblingAtColumn(ReadingsModel::MarkColumn).data().toString(), QStringLiteral("読みなし 1"));
        const QModelIndex read = model->index(1, ReadingsModel::ReadingColumn, line);
        QCOMPARE(read.data().toString(), QStringLiteral("です"));
        QVERIFY(!read.data(Qt::BackgroundRole).isValid());
        // The reading cell itself is current, not just its row, so typing goes straight into it.
        QCOMPARE(view->currentIndex(), word);
        QCOMPARE(QApplication::focusWidget(), view);
        QCOMPARE(Child<QLabel>(dialog.get(), "lblUnread")->text(), QStringLiteral("読みのない言葉がある文: 2"));
    }

    // Typing over the current reading replaces it; the sentence's reading follows, the mark goes,
    // 次の読みなし moves on, and 保存 writes the readings file.
    void typeOverAndSave()
    {
        auto dialog = openReadings();
        auto* view = Child<QTreeView>(dialog.get(), "tvwReadings");
        ReadingsModel* model = dialog->model();
        // The first character goes to the view, which opens an editor on the current cell; the
        // second has to go to that editor.
        TypeText(view, QStringLiteral("ウ"));
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(qobject_cast<QLineEdit*>(editor));
        TypeText(editor, QStringLiteral("ツ"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits once the key has been handled.
        QTRY_COMPARE(QApplication::focusWidget(), view);
        // The Return that ended the edit must not also press a button of the dialog.
        QVERIFY(dialog->isVisible());
        const QModelIndex line = model->index(1, 0);
        // ウツ was typed in katakana and is kept as hiragana; the sentence's reading is then joined
        // from its words, うつ and です.
        QCOMPARE(model->index(0, ReadingsModel::ReadingColumn, line).data().toString(), QStringLiteral("うつ"));
        QCOMPARE(line.siblingAtColumn(ReadingsModel::ReadingColumn).data().toString(), QStringLiteral("うつです"));
        QCOMPARE(line.siblingAtColumn(ReadingsModel::MarkColumn).data().toString(), QString());
        QVERIFY(!line.data(Qt::BackgroundRole).isValid());
        QCOMPARE(Child<QLabel>(dialog.get(), "lblUnread")->text(), QStringLiteral("読みのない言葉がある文: 1"));

        QTest::mouseClick(Child<QPushButton>(dialog.get(), "cmdNext"), Qt::LeftButton);
        const QModelIndex next = view->currentIndex();
        QCOMPARE(next.parent().row(), 2);
        QCOMPARE(next.siblingAtColumn(0).data().toString(), QStringLiteral("某"));
        QVERIFY(view->isExpanded(next.parent()));
        // Set through the model without an editor; the label and the button follow all the same.
        QVERIFY(model->setData(next, QStringLiteral("なにがし")));
        QCOMPARE(Child<QLabel>(dialog.get(), "lblUnread")->text(), QStringLiteral("すべての言葉に読みがあります。"));
        QVERIFY(!Child<QPushButton>(dialog.get(), "cmdNext")->isEnabled());

        QTest::mouseClick(Child<QPushButton>(dialog.get(), "cmdSave"), Qt::LeftButton);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        const YomiFile saved
            = ParseYomiFile(QString::fromUtf8(FileBytes(m_dir->filePath(QStringLiteral("a.yomi.tsv")))));
        // Whole files are compared, so the untouched sentence and the 東京 entry must come back
        // unchanged too.
        YomiFile expected = Readings;
        expected.lines[1].reading = QStringLiteral("うつです");
        expected.lines[2].reading = QStringLiteral("ねこがなにがし");
        QCOMPARE(saved, expected);
    }

    // Closing with changes asks first; without agreement the dialog stays and nothing is written.
    void cancelAsks()
    {
        auto dialog = openReadings();
        ReadingsModel* model = dialog->model();
        // An empty index makes the search begin at the top, which gives 鬱.
        QVERIFY(model->setData(model->nextUnread({}), QStringLiteral("うつ")));
        QTest::mouseClick(Child<QPushButton>(dialog.get(), "cmdCancel"), Qt::LeftButton);
        QCOMPARE(m_messages.questions.size(), 1);
        QVERIFY(dialog->isVisible());
        // The button was answered with no; Escape now takes the same way out with a yes.
        m_messages.answerYes = true;
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("a.yomi.tsv"))));
    }

    // Without MeCab each sentence is one word to correct, and the dialog says why.
    void withoutReader()
    {
        auto dialog = openReadings(false);
        ReadingsModel* model = dialog->model();
        const QModelIndex line = model->index(1, 0);
        // The sentence isn't split, so its single row takes the reading of the whole sentence.
        QCOMPARE(model->rowCount(line), 1);
        QCOMPARE(model->index(0, 0, line).data().toString(), QStringLiteral("鬱です"));
        auto* notice = Child<QLabel>(dialog.get(), "lblNotice");
        QVERIFY(notice->isVisible());
        QVERIFY(notice->text().contains(QStringLiteral("mecab-ipadic-utf8")));
        QVERIFY(model->setData(model->index(0, ReadingsModel::ReadingColumn, line), QStringLiteral("うつです")));
        QCOMPARE(model->file().lines[1].reading, QStringLiteral("うつです"));
    }
};

// Widgets need a QApplication, which this macro creates before running the tests.
QTEST_MAIN(TestTextDialogs)
#include "tst_textdialogs.moc"
