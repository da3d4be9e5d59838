#pragma once

// The keyboard picture's captions in kana input, from the kana layout.

#include "kanalayout.h"
#include "keyboardpicture.h"

#include <QList>

namespace keyflow {

// Every key of the layout with its kana and its Shift kana, for KeyboardPicture::setKanaCaptions.
inline QList<KeyCaption> KanaCaptions(const KanaLayout& layout)
{
    QList<KeyCaption> captions;
    for (const KanaLayoutKey& key : layout.keys())
        captions.append({ key.code, QString(key.kana), key.shifted.isNull() ? QString() : QString(key.shifted) });
    return captions;
}

} // namespace keyflow
