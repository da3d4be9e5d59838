// The advice the practice window shows when an advice label or the prompt is clicked.
#pragma once

#include <QString>

namespace keyflow {

// The advice shown when the learner clicks an advice label or the prompt line.
enum class Guidance { FingersOnFJ, ThumbAndLittleFinger, WhyTouchTyping, AllTenFingers, AboutTouchTyping };

QString GuidanceText(Guidance which);
QString GuidanceTitle(Guidance which);

} // namespace keyflow
