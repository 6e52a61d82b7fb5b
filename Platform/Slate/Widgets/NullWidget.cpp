/*
 * Creates the shared placeholder widget once, during static initialisation.
 */
#include "Slate/Widgets/NullWidget.h"

const TSharedRef<SWidget> SNullWidget::NullWidget = MakeShared<SNullWidget>();
