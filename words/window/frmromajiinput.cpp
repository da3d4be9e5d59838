// The romaji window's input: romaji or the kana keys, the picture's captions and the lists in each,
// the words of the list chosen, the keys each input judges, and the kana a keyboard without the ¥
// and ろ keys cannot type.
#include "frmromaji.h"

#include "drillkeys.h"
#include "kanacaptions.h"
#include "keyboardpicture.h"
#include "keycodes.h"
#include "romajiwindow.h"
#include "settings.h"
#include "textpreparer.h"
#include "wordruns.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <tuple>

namespace keyflow {

namespace {
    // Set once the window has said which kana a keyboard without the ¥ and ろ keys cannot type, or
    // has seen one of those keys pressed.
    const QString MissingKanaSetting = QStringLiteral("romaji.kana.missingkeys");

    // The miss rates the weakest keys' notice goes by; a history that cannot be read says nothing
    // here, since the drill itself refuses to start without it and says why.
    MissRates LoadMissRates(KanaInput input)
    {
        MissRates rates;
        std::ignore = LoadWeakSpots(rates, input);
        return rates;
    }
} // namespace

void frmRomaji::chooseInput(KanaInput input, bool byLearner)
{
    if (input == KanaInput::Kana && !m_layout)
        input = KanaInput::Romaji;
    m_input = input;
    const bool kana = input == KanaInput::Kana;
    (kana ? m_optKana : m_optRomaji)->setChecked(true);
    // Each key of kana input is its kana: there is no spelling to choose.
    m_optHepburn->setVisible(!kana);
    m_optKunrei->setVisible(!kana);
    m_keyboard->setKanaCaptions(kana ? KanaCaptions(*m_layout) : QList<KeyCaption> {});
    // A choice that cannot be written is only not remembered for the next start.
    if (byLearner)
        std::ignore = WriteSetting(InputSettingName, KanaInputName(input));
    if (!m_table)
        return;
    // Each input remembers its own choice.
    QString chosen;
    std::ignore = ReadSetting(ListSettingName(input), QString(), chosen);
    showLists(chosen, false);
}

void frmRomaji::chooseList(int index, bool byLearner)
{
    if (!m_table || index < 0 || index >= m_entries.size())
        return;
    const WordListEntry& entry = m_entries.at(index);
    if (byLearner)
        std::ignore = WriteSetting(ListSettingName(m_input), entry.key());
    m_lblNotice->clear();
    m_words.clear();
    m_cmdReadings->setEnabled(false);
    if (entry.kind == WordListEntry::Kind::Text) {
        chooseText(entry, byLearner);
        return;
    }
    // A text made ready for an earlier choice is no longer wanted.
    m_text = ChosenText {};
    m_preparer->cancel();
    // The words the input can type, and what the learner should know of them.
    WordListRead read;
    const Outcome outcome = EntryWords(entry, m_entries, drillInput(), read);
    m_words = read.words;
    const MissRates rates = entry.kind == WordListEntry::Kind::Weakest ? LoadMissRates(m_input) : MissRates {};
    m_lblNotice->setText(EntryNotice(entry, outcome, read, m_input, rates));
    m_cmdStart->setEnabled(canStart());
}

DrillInput frmRomaji::drillInput() const
{
    const bool kana = m_input == KanaInput::Kana;
    return DrillInput { m_input, m_table, style(), kana ? m_layout : nullptr };
}

LineTest frmRomaji::typableLine() const
{
    if (m_input == KanaInput::Kana && m_layout)
        return [layout = m_layout](const Word& line) { return IsTypableLine(line, *layout); };
    return [table = m_table](const Word& line) { return table && IsTypableLine(line, *table); };
}

std::optional<InputKey> frmRomaji::drillKey(const QKeyEvent& event) const
{
    if (m_input == KanaInput::Kana && m_layout) {
        // Where the key is and Shift, never what the active layout or input method makes of it.
        const std::optional<KanaKeyPress> press = KanaDrillKey(PictureKeyCode(event), event.modifiers(), *m_layout);
        return press ? std::optional<InputKey>(*press) : std::nullopt;
    }
    const char typed = DrillKey(event.key(), event.modifiers());
    return typed != 0 ? std::optional<InputKey>(typed) : std::nullopt;
}

// Whether the keyboard has the keys cannot be asked of the system (a layout says nothing of the keys
// a keyboard has), so the window says it the first time a drill needs one of them, unless the learner
// has pressed one of them, and never again once said.
void frmRomaji::readMissingKanaSetting()
{
    QString said;
    std::ignore = ReadSetting(MissingKanaSetting, QString(), said);
    m_missingKanaSettled = !said.isEmpty();
}

void frmRomaji::sayMissingKana(const QList<Word>& entries)
{
    if (m_input != KanaInput::Kana || !m_layout || m_missingKanaSettled)
        return;
    const bool needed = std::any_of(entries.begin(), entries.end(),
        [this](const Word& entry) { return NeedsKeyAmong(*m_layout, entry.reading, UsKeyboardMissingCodes); });
    if (!needed)
        return;
    // Once said, said: a setting that cannot be written says it again next time rather than never.
    m_missingKanaSettled = true;
    std::ignore = WriteSetting(MissingKanaSetting, QStringLiteral("said"));
    const QString notice = m_lblNotice->text();
    m_lblNotice->setText(
        (notice.isEmpty() ? QString() : notice + u'\n') + MissingKanaNotice(*m_layout, UsKeyboardMissingCodes));
}

void frmRomaji::keyboardHasJisKeys()
{
    m_missingKanaSettled = true;
    std::ignore = WriteSetting(MissingKanaSetting, QStringLiteral("keys"));
}

} // namespace keyflow
