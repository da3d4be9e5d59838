// The romaji practice window.
#pragma once

#include "drilldraw.h"
#include "kanalayout.h"
#include "kanatable.h"
#include "readermodule.h"
#include "romajidrill.h"
#include "romajilists.h"
#include "textdrill.h"
#include "textprepare.h"

#include <QDialog>

#include <memory>
#include <optional>

class QComboBox;
class QKeyEvent;
class QLabel;
class QProgressDialog;
class QPushButton;
class QRadioButton;
class QTimer;

namespace keyflow {

class Clock;
class CuePlayer;
class DrillLine;
class KeyboardPicture;
class KeyPreview;
class MessageService;
class SaveSequence;
class TextPreparer;

// The romaji practice window: ten entries of a chosen list, a stretch of ten sentences of a text of
// the learner's own from where the learner left off, or a timed test of either, typed in romaji
// (every key judged against every spelling an input method accepts) or on the JIS kana keys (every
// key judged by where it is), on the same keyboard picture as the practice window.
class frmRomaji : public QDialog {
    Q_OBJECT
public:
    // The lists, texts and kana table are read below the data root; `sound` allows the cues. The
    // readings of a text come from `openReader` (the reader module when empty).
    frmRomaji(const Clock& clock, CuePlayer& cues, MessageService& messages, const QString& dataRoot, bool sound,
        QWidget* parent = nullptr, OpenReader openReader = {});
    ~frmRomaji() override;

    bool drillRunning() const { return m_drill && !m_drill->finished(); }
    KanaInput input() const { return m_input; }
    const RomajiDrill* drill() const { return m_drill.get(); }
    // A text being made ready (its readings read) for the chooser's choice.
    bool preparing() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool focusNextPrevChild(bool next) override;

private:
    // What a drill is besides its entries: its kind, a test's length, a text's lines and start.
    struct Plan {
        DrillKind kind = DrillKind::Words;
        int testSeconds = 0;
        int textStart = -1;
        QList<int> lines; // for a text: each entry's line in the readings file
        int nextLine = 0; // for a text's test: where its next entries are taken from
        MissRates rates; // for the weakest keys' drill: what the learner misses
    };
    // The chosen text as it was made ready.
    struct ChosenText {
        QString path;
        bool ready = false;
        PreparedText prepared;
        int typable = 0; // lines that can be typed
    };

    // Keeps the focus with the holder during a drill; cut before the widgets are destroyed.
    QMetaObject::Connection m_focusGuard;

    // frmromaji.cpp: the controls, the lists, the choices.
    void buildControls();
    void placeControls();
    void loadLists();
    void showLists(const QString& chosenKey, bool byLearner);
    bool canStart() const;
    void setChoosing(bool choosing);
    const WordListEntry* chosenEntry() const;
    RomajiStyle style() const;
    int testSeconds() const;

    // frmromajiinput.cpp: the input chosen, the picture's captions and the lists in it, the keys of
    // each input.
    void chooseInput(KanaInput input, bool byLearner);
    void chooseList(int index, bool byLearner);
    // What the drills are typed with now, and which of a text's lines that input can type.
    DrillInput drillInput() const;
    LineTest typableLine() const;
    // The key an event is in the drill's input; nothing for a key that is none of the drill's.
    std::optional<InputKey> drillKey(const QKeyEvent& event) const;
    // In kana input, the first time a drill needs a kana on a key some keyboards lack: says which.
    void readMissingKanaSetting();
    void sayMissingKana(const QList<Word>& entries);
    // A key a US keyboard lacks was pressed: the keyboard has them, and nothing need be said of them.
    void keyboardHasJisKeys();

    // frmromajidrill.cpp: a drill's entries, its display, a test's time, the result and the storing.
    void cmdStart_Click();
    QList<Word> drawEntries(int count);
    void topUpTest();
    void endDrill();
    bool testTimeUp();
    void tick();
    void finishDrill();
    void showWord();
    void showEntry();
    void showPrompt();
    void showProgress();
    void dropTestHint();

    // frmromajikeys.cpp: the keys, the key to press next, a wrong key shown.
    void keyDown(const QKeyEvent& event, bool repeat);
    // A wrong key shows for a moment: the key on the picture, and the guide's next letter.
    void showMissedKey(int code);
    void endMissShown();
    void markNextKey();

    // frmromajitexts.cpp: making a text ready, its readings, adding a text.
    void chooseText(const WordListEntry& entry, bool checkUnread);
    void textPrepared(const QString& path, const PreparedText& text);
    void showPreparing(qsizetype done, qsizetype total);
    void showTextState();
    void cmdReadings_Click();
    void cmdAddText_Click();
    // Keeps where the text goes on, after the line; true where that is its start again.
    bool savePlace(int line);

    const Clock& m_clock;
    CuePlayer& m_cues;
    MessageService& m_messages;
    QString m_dataRoot;
    bool m_sound;
    OpenReader m_openReader;
    const KanaTable* m_table = nullptr;
    const KanaLayout* m_layout = nullptr; // null where the layout cannot be read: no kana input
    KanaInput m_input = KanaInput::Romaji;
    // The kana a keyboard without ¥ or ろ cannot type were named once, or a key a US keyboard lacks
    // was pressed (this keyboard has them): nothing more is said of it, nor written.
    bool m_missingKanaSettled = false;
    QList<WordListEntry> m_entries;
    QList<Word> m_words; // of the chosen list
    ChosenText m_text;
    bool m_checkUnread = false; // the readings dialog opens once the chosen text is ready
    std::unique_ptr<RomajiDrill> m_drill;
    Plan m_plan;
    QString m_entryReading; // the reading the entry's line shows
    int m_shownEntry = -1;
    // Stores a finished drill; while it does, the window neither closes nor stores another one.
    std::unique_ptr<SaveSequence> m_save;

    TextPreparer* m_preparer = nullptr;
    QProgressDialog* m_progress = nullptr;
    QTimer* m_progressDelay = nullptr;
    QTimer* m_ticker = nullptr;
    KeyPreview* m_keyPreview = nullptr;
    QTimer* m_missTimer = nullptr;
    int m_missedKey = 0; // the picture's key shown as missed, 0 for none
    bool m_guideMissed = false; // the guide's next letter shown as the one missed
    KeyboardPicture* m_keyboard = nullptr;
    QWidget* m_holder = nullptr;
    QLabel* m_lblList = nullptr;
    QComboBox* m_cmbList = nullptr;
    QPushButton* m_cmdReadings = nullptr;
    QPushButton* m_cmdAddText = nullptr;
    QRadioButton* m_optRomaji = nullptr;
    QRadioButton* m_optKana = nullptr;
    QRadioButton* m_optHepburn = nullptr;
    QRadioButton* m_optKunrei = nullptr;
    QLabel* m_lblTime = nullptr;
    QComboBox* m_cmbTime = nullptr;
    QPushButton* m_cmdStart = nullptr;
    QPushButton* m_cmdClose = nullptr;
    DrillLine* m_lblWord = nullptr;
    DrillLine* m_lblReading = nullptr;
    DrillLine* m_lblRomaji = nullptr;
    QLabel* m_lblNext = nullptr;
    QLabel* m_lblProgress = nullptr;
    QLabel* m_lblResult = nullptr;
    QLabel* m_lblNotice = nullptr;
};

} // namespace keyflow
