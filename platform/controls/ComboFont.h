#pragma once

class QComboBox;
class QFont;

// A combo box makes its drop-down list as soon as its font changes. A window
// of hundreds of them sets their fonts without that; each list is made when
// it first opens and then takes its box's font.
void setFontSparingList(QComboBox* combo, const QFont& font);
// Called as the list opens.
void giveListTheBoxFont(QComboBox* combo);
