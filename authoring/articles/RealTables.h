#pragma once
// Corpus articles made from real tables that packages install: the elements
// (the dictd database of the elements) and the countries of ISO 3166-1. Each
// is the text of one *.art file, read back by the corpus reader.
#include <cstdint>
#include <string>

namespace ov::authoring {

inline constexpr uint32_t kElementsArticle = 100050;
inline constexpr uint32_t kCountriesArticle = 100051;

// From the text of the elements database (its .dict, uncompressed): a
// periodic table of 18 groups and a list by atomic number. Throws
// std::runtime_error when the text holds no elements.
std::string ElementsArticleText(const std::string& dict);
// From the text of iso_3166-1.json: the countries with their codes.
std::string CountriesArticleText(const std::string& json);
// The whole of a gzip or dictzip file; throws std::runtime_error.
std::string ReadGzipFile(const std::string& hostPath);

} // namespace ov::authoring
