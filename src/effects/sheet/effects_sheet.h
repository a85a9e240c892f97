#pragma once
// A sheet of every picture effect on the sample pictures over two backgrounds, enlarged and
// labelled, for a person to look at.
#include <QImage>
#include <QString>

namespace effects {

QImage sheetImage();
// Draws the sheet into a PNG file; false when the file cannot be written.
bool drawSheet(const QString& pngPath);

}  // namespace effects
