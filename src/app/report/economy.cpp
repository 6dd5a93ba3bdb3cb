/*
 * Works out how many matches it takes to afford the shop's goals at each configuration's mean
 * coins per match, and writes the result as text or HTML. BuildEconomy reads the prices under a
 * configuration's own tunables with ReadShopPrices, turns them into goals, and pairs these with
 * the mean from the tallies. The two writers share Cell, which asks MatchesFor for the counts.
 * Tunable overrides are global state, so the prices are read for one configuration at a time and
 * the overrides cleared after each.
 */
#include "app/report/economy.h"

#include <array>
#include <cmath>
#include <exception>

#include "app/report/report_text.h"
#include "app/run_config.h"
#include "content/tunable_keys.h"
#include "content/tunables.h"
#include "menu/catalogue.h"
#include "menu/power_ups.h"
#include "platform/resources/asset_root.h"

namespace {
using nlohmann::json;

// The order is that of the price lists in ReadShopPrices: index 0, 1 and 2 mean the same animal in
// both.
const char* const kAnimals[] = {"bunny", "cat", "bear"};

// `skinNames[i]` names the skin priced at `skins[a][i]` for each animal a, so the lists must be
// filled together.
struct ShopPrices {
  std::array<std::vector<int>, 3> skins;  // by animal, in shop order
  std::vector<std::string> skinNames;
  std::vector<int> faces;
};

// The shop's prices as the menu sets them: the catalogue's, with the menu's own first prices
// over them.
bool ReadShopPrices(const json& sets, ShopPrices& out, std::string& error) {
  // Leftover overrides would mix into these prices, so the table is emptied first, and again
  // before either return. `error` must be empty on entry, since the result is judged by it.
  Tunables::ClearOverrides();
  for (const auto& [name, value] : sets.items()) {
    // Split at the first dot: "player.speed" becomes group "player" and key "speed". A name
    // without a dot or a value that is not a string is passed over.
    const size_t dot = name.find('.');
    if (dot == std::string::npos || !value.is_string()) continue;
    std::string unused;
    Tunables::Override(name.substr(0, dot), name.substr(dot + 1), value.get<std::string>(), unused);
  }
  const SkinControl* skins = SkinControl::Instance();
  const FaceControl* faces = FaceControl::Instance();
  if (!skins || !faces) {
    // Names the skins' class if they are missing, otherwise the faces'.
    error = Resources::LastError(skins ? FaceControl::kClassName : SkinControl::kClassName);
    Tunables::ClearOverrides();
    return false;
  }
  try {
    const Tunables menu = Tunables::Load("menu");
    const std::array<std::vector<int>, 3> own = {menu.Get(tunable::menu::kBunnySkinPrices),
                                                 menu.Get(tunable::menu::kCatSkinPrices),
                                                 menu.Get(tunable::menu::kBearSkinPrices)};
    for (const Skin& skin : skins->items) {
      out.skinNames.push_back(skin.name);
      for (size_t a = 0; a < out.skins.size(); ++a) out.skins[a].push_back(skin.prices[a]);
    }
    for (size_t a = 0; a < own.size(); ++a) {
      // The menu's list replaces prices from the front, and the shorter list sets the limit. {100,
      // 200} over {150, 250, 400} gives {100, 200, 400}.
      for (size_t i = 0; i < own[a].size() && i < out.skins[a].size(); ++i) out.skins[a][i] = own[a][i];
    }
    for (const Face& face : faces->items) out.faces.push_back(face.prices[0]);
    const std::vector<int> ownFaces = menu.Get(tunable::menu::kFacePrices);
    for (size_t i = 0; i < ownFaces.size() && i < out.faces.size(); ++i) out.faces[i] = ownFaces[i];
  } catch (const std::exception& e) {
    // A failed read ends up as a message, and `out` may be half filled by then, so it is of use
    // only when true is returned.
    error = e.what();
  }
  Tunables::ClearOverrides();
  return error.empty();
}

// The sum starts from level 1, and PriceAt takes the level being left. Level 10 costs PriceAt(1)
// to PriceAt(9), nine purchases; level 1 costs nothing.
long long UpgradeTo(int level) {
  long long total = 0;
  for (int bought = 1; bought < level; ++bought) total += PowerUps::PriceAt(bought);
  return total;
}

// The five goals come out in the same order whatever the prices, so a goal's index means the same
// kind of goal in each column. In the two minimums, -1 means nothing found yet.
std::vector<EconomyGoal> Goals(const ShopPrices& prices) {
  std::vector<EconomyGoal> goals;
  // The cheapest skin that costs anything, and the animal whose skins cost least together.
  long long cheapest = -1, everyOne = -1, everything = 0;
  std::string cheapestName, everyOneName;
  for (size_t a = 0; a < prices.skins.size(); ++a) {
    long long sum = 0;
    for (size_t i = 0; i < prices.skins[a].size(); ++i) {
      const int price = prices.skins[a][i];
      sum += price;
      // Free skins are no goal and are skipped. The strict comparison keeps the first of equally
      // cheap ones.
      if (price > 0 && (cheapest < 0 || price < cheapest)) {
        cheapest = price;
        cheapestName = prices.skinNames[i] + " for the " + kAnimals[a];
      }
    }
    everything += sum;
    if (everyOne < 0 || sum < everyOne) {
      everyOne = sum;
      everyOneName = kAnimals[a];
    }
  }
  for (int price : prices.faces) everything += price;
  // If no skin costs anything, -1 becomes a price of 0, which MatchesFor answers with 0 matches.
  goals.push_back({"the first skin (" + cheapestName + ")", std::max(0LL, cheapest)});
  goals.push_back({"every skin of the " + everyOneName, std::max(0LL, everyOne)});
  goals.push_back({"every skin and face", everything});
  goals.push_back({"an upgrade to level 10", UpgradeTo(10)});
  goals.push_back({"an upgrade to level 20", UpgradeTo(20)});
  return goals;
}


// The second count uses three times the mean: the match's own coins and twice as many from the
// reward. A price of 1000 at 40 coins gives 25, and at 120 gives 8.33, so 9: "25 (9)". The price
// is added only where it differs from the first column's, whose price heads the row.
std::string Cell(const EconomyColumn& column, size_t goal, const EconomyColumn& first) {
  const long long price = column.goals[goal].price;
  const long long plain = MatchesFor(price, column.coinsPerMatch.value);
  const long long doubled = MatchesFor(price, 3.0 * column.coinsPerMatch.value);
  std::string text = plain < 0 ? "never" : std::to_string(plain) + " (" + std::to_string(doubled) + ")";
  if (price != first.goals[goal].price) text += " at " + std::to_string(price);
  return text;
}

}  // namespace

// Returns 0 if there is nothing to pay and -1 if the goal is out of reach, which Cell writes as
// "never".
long long MatchesFor(long long price, double coinsPerMatch) {
  if (price <= 0) return 0;
  // Written as a negation so that NaN, which fails any comparison, ends here too.
  if (!(coinsPerMatch > 0)) return -1;
  // Part of a match counts as a whole one: 1000 / 30 = 33.3 gives 34. The small subtraction keeps
  // a quotient that rounding left just above a whole number from costing an extra match.
  return static_cast<long long>(std::ceil(static_cast<double>(price) / coinsPerMatch - 1e-9));
}

// Configuration c and tally c are taken as the same one, so `stats` must come from the same list
// in the same order. The first price failure ends the work; the error then stands in for the table
// in both writers.
Economy BuildEconomy(const std::vector<Configuration>& configurations, const BalanceStats& stats) {
  Economy economy;
  for (size_t c = 0; c < configurations.size() && c < stats.configs.size(); ++c) {
    const json& config = configurations[c].config;
    const json sets = config.contains("set") && config["set"].is_object() ? config["set"] : json::object();
    ShopPrices prices;
    if (!ReadShopPrices(sets, prices, economy.error)) return economy;
    EconomyColumn column{stats.configs[c].label, stats.configs[c].all.coins.MeanInterval(), Goals(prices), ""};
    // The logged hash is compared with one computed now for the same overrides. A run that logged
    // no hash gets no note.
    if (config.contains("assets_hash") && config["assets_hash"] != AssetsHash(AssetRoot(), OverridesText(sets))) {
      column.note = "the assets have changed since this run: the prices are today's";
    }
    economy.columns.push_back(std::move(column));
  }
  return economy;
}

// Goal names and listed prices are the first column's; the other columns show only their counts,
// and their price where it differs.
std::string EconomyText(const Economy& economy) {
  if (!economy.error.empty()) return "economy: the shop's prices cannot be read: " + economy.error + "\n";
  if (economy.columns.empty()) return "";
  const EconomyColumn& first = economy.columns.front();
  std::string text = "Economy: matches needed at each configuration's coins per match (with 2X COINS after every\n"
                     "match in parentheses: the reward adds twice the match's total):\n";
  for (size_t c = 0; c < economy.columns.size(); ++c) {
    const EconomyColumn& column = economy.columns[c];
    text += "  " + SeriesLetter(c) + ": " + Fixed(column.coinsPerMatch.value, 1) + " ± " +
            Fixed(column.coinsPerMatch.halfWidth, 1) + " coins per match" +
            (column.note.empty() ? "" : " (" + column.note + ")") + "\n";
  }
  for (size_t g = 0; g < first.goals.size(); ++g) {
    text += "  " + first.goals[g].name + ", " + std::to_string(first.goals[g].price) + " coins:";
    for (size_t c = 0; c < economy.columns.size(); ++c) {
      text += " " + SeriesLetter(c) + " " + Cell(economy.columns[c], g, first) + (c + 1 < economy.columns.size() ? "," : "");
    }
    text += "\n";
  }
  return text;
}

// Holds the same figures as the text. Goal names, cells, notes and the error are escaped because
// they carry free text; letters and formatted numbers are written as they are.
std::string EconomyHtml(const Economy& economy) {
  if (!economy.error.empty()) return "<p>The shop's prices cannot be read: " + HtmlEscape(economy.error) + "</p>\n";
  if (economy.columns.empty()) return "";
  const EconomyColumn& first = economy.columns.front();
  std::string html = "<table id=\"economy\">\n<tr><th>goal</th><th>price</th>";
  for (size_t c = 0; c < economy.columns.size(); ++c) html += "<th>" + SeriesLetter(c) + "</th>";
  html += "</tr>\n<tr><td>coins per match</td><td></td>";
  for (const EconomyColumn& column : economy.columns) {
    html += "<td>" + Fixed(column.coinsPerMatch.value, 1) + " ± " + Fixed(column.coinsPerMatch.halfWidth, 1) + "</td>";
  }
  html += "</tr>\n";
  for (size_t g = 0; g < first.goals.size(); ++g) {
    html += "<tr><td>" + HtmlEscape(first.goals[g].name) + "</td><td>" + std::to_string(first.goals[g].price) + "</td>";
    for (const EconomyColumn& column : economy.columns) html += "<td>" + HtmlEscape(Cell(column, g, first)) + "</td>";
    html += "</tr>\n";
  }
  html += "</table>\n";
  for (size_t c = 0; c < economy.columns.size(); ++c) {
    // Notes go below the table, tied to their column by its letter.
    if (!economy.columns[c].note.empty()) html += "<p>" + SeriesLetter(c) + ": " + HtmlEscape(economy.columns[c].note) + "</p>\n";
  }
  return html;
}
