#pragma once

class QComboBox;

// Fills a category chooser: each row shows its category in the user's language and carries, as
// its data, the category as it is stored.
void addCategories(QComboBox *popup);
