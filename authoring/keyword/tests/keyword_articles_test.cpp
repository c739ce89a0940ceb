#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "authoring/articles/CorpusReader.h"
#include "authoring/keyword/KeywordCorpus.h"
#include "authoring/keyword/KeywordIndexBuilder.h"
#include "search/keyword/keyword.h"
#include "search/keyword/kw_locator.h"
#include "search/keyword/kw_message.h"
#include "search/keyword/kw_text.h"
#include "search/keyword/vmem.h"
#include "testing/temp_dir.h"

using namespace ov::authoring;

// The corpus articles indexed and searched: every hit's text location names
// the word where the article's section text holds it.
TEST(KeywordArticles, HitsPointAtTheWordsInTheArticleText) {
  auto articles = ReadCorpus(OV_ARTICLE_CORPUS);
  ASSERT_FALSE(articles.empty());
  KeywordIndexBuilder b;
  for (size_t i = 0; i < articles.size(); ++i)
    b.Add(KeywordDocumentFromArticle(articles[i], uint16_t(i + 1)));
  ov::testing::TempDir dir;
  std::string error;
  ASSERT_TRUE(b.Write(dir / "index", &error)) << error;

  VM_shutdown();
  ::setenv("VMPATH", (dir / "swap").c_str(), 1);
  std::vector<std::string> messages;
  auto old = kw_set_message_sink([&](KwMessageKind, const std::string& m) { messages.push_back(m); });
  kw_set_locator(kw_folder_locator(dir / "index"));
  ASSERT_TRUE(kw_init());
  int checked = 0;
  for (const auto& [word, list] : b.Postings()) {
    if (word.size() < 5 || checked > 40)
      continue;
    KwTerm* t = kw_search(word.c_str());
    ASSERT_NE(t, nullptr) << word;
    for (const KwRecord& r : kw_records(t)) {
      const ArticleSource& a = articles[size_t(r.doc - 1)];
      unsigned section = r.location & 0xFF, offset = (r.location >> 8) & 0x1FFFF, length = r.location >> 25;
      ASSERT_LT(section, a.sections.size());
      std::string text;
      for (const auto& p : a.sections[section].paragraphs)
        text += p.text;
      ASSERT_LE(offset + length, text.size());
      EXPECT_EQ(kw_normalise_word(kw_upper(text.substr(offset, length))), word);
    }
    ++checked;
  }
  EXPECT_GT(checked, 10);
  EXPECT_TRUE(messages.empty());
  kw_end();
  VM_shutdown();
  kw_set_locator(nullptr);
  kw_set_message_sink(old);
  ::unsetenv("VMPATH");
}
