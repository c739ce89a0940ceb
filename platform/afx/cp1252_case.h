#pragma once
// Upper and lower case of Windows-1252 bytes: the ASCII letters, the accented
// Latin-1 letters and the four letter pairs of the 0x80-0x9F block. Letters
// without a partner in the code page (sharp s, micro sign) stay as they are.
namespace pl::afx {

unsigned char Upper1252(unsigned char c);
unsigned char Lower1252(unsigned char c);
// strcmp and _stricmp over unsigned bytes; the case-blind form compares the
// lower-case forms, as the C runtime does.
int CompareBytes(const char* a, const char* b);
int CompareBytesNoCase(const char* a, const char* b);

} // namespace pl::afx
