#pragma once
// The preview window's button glyphs, drawn in code.
#include <QIcon>

enum class PreviewGlyph { Close, Print, FirstPage, PriorPage, NextPage, LastPage };

QIcon PreviewIcon(PreviewGlyph glyph);
