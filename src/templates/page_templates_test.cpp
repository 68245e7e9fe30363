// Every template the page offers (its catalogue, `noteTemplates` of
// frontend/src/notes/noteTemplates.ts) has its blocks in the table: a new
// note made from it never gets the one empty block of an unknown id.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "templates/builtin_templates.h"
#include "templates/template_table.h"

namespace templates {
namespace {

// The ids of the page's catalogue as written: the `id: "..."` of each entry
// between its opening line and the closing "];".
std::vector<std::string> page_template_ids() {
  std::ifstream in(OSTRAVELLIUM_PAGE_TEMPLATES);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto begin = file.find("export const noteTemplates");
  const auto end = file.find("\n];", begin);
  if (begin == std::string::npos || end == std::string::npos) return {};
  const std::string catalogue = file.substr(begin, end - begin);
  const std::regex id(R"re(\bid: "([^"]*)")re");
  std::vector<std::string> ids;
  for (auto it = std::sregex_iterator(catalogue.begin(), catalogue.end(), id); it != std::sregex_iterator(); ++it) {
    ids.push_back((*it)[1].str());
  }
  return ids;
}

std::set<std::string> table_ids() {
  std::set<std::string> ids;
  for (const auto group : {everyday_templates(), book_templates(), game_design_templates()}) {
    for (const TemplateRow& row : group) ids.emplace(row.id);
  }
  return ids;
}

TEST(PageTemplates, EveryTemplateThePageOffersHasItsBlocksInTheTable) {
  const auto offered = page_template_ids();
  ASSERT_FALSE(offered.empty()) << "no catalogue found in " << OSTRAVELLIUM_PAGE_TEMPLATES;
  const auto table = table_ids();
  for (const std::string& id : offered) {
    if (id == "empty") {
      EXPECT_TRUE(template_blocks(id).empty());
      continue;
    }
    EXPECT_TRUE(table.contains(id)) << id;
  }
}

}  // namespace
}  // namespace templates
