#pragma once
// Laying out the definitions file's lines for the two panes: words end at
// blanks, a word that would pass the right edge starts a new display line (a
// single word is never split), and the markup bytes that choose fonts stay
// in the line for drawing. The measure is a callback, so the layout is the
// same on screen, on paper and in the tests.
#include <functional>
#include <string>
#include <vector>

#include "platform/afx/afx_string.h"

// Width of a run of text in one of the pane's fonts (0 normal, 1 bold, 2 italic).
using DictionaryMeasure = std::function<int(const std::string& text, int nFont)>;

struct DictionaryDisplayLine {
    CString text;
    int startFont = 0; // the font in force where the line begins
};

// A definition line: a tab adds seven blanks, a continuation begins with
// seven blanks; codes 179-189 are kept, 190-218 dropped. nFont carries the
// font from line to line of an entry.
void WrapDefinitionLine(const CString& line, int nLeft, int nRight,
                        const DictionaryMeasure& measure, int& nFont,
                        std::vector<DictionaryDisplayLine>& out);

// A headword line of the word list: no indents; font codes and the codes
// above the entry mark are skipped, the entry mark kept.
void WrapWordListLine(const CString& line, int nLeft, int nRight, const DictionaryMeasure& measure,
                      std::vector<CString>& out);

// The words of a display line as drawn: each with its blank, its font and
// where it starts (markup codes are not drawn, they switch the font).
struct DictionaryDrawnWord {
    int first = 0, end = 0; // character range in the line, the blank included
    std::string text;       // without markup
    int font = 0;
    int x = 0, width = 0;
};
std::vector<DictionaryDrawnWord> SplitDisplayLine(const CString& line, int nStartFont, int nLeft,
                                                  const DictionaryMeasure& measure);

// The line without its markup bytes, 255 as a blank.
std::string PlainDictionaryText(const CString& line);
