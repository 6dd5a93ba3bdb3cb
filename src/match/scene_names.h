#pragma once
// Names of the scene's objects that behaviours, tools, scripts and tests find by name, in one
// place: one constant per object, spelled as the game names it. content/ creates the objects
// under these names and the rest of the game finds them through the same constants, so the two
// cannot drift apart.
namespace SceneName {

// Holders of the game's behaviours.
inline constexpr const char* GameManager = "GameManager";        // PlayerManager: the player's shared assets
inline constexpr const char* GameController = "GameController";  // the match controller
inline constexpr const char* MAXMANAGER = "MAXMANAGER";          // the ad manager
inline constexpr const char* TenjinManager = "TenjinManager";    // the attribution
inline constexpr const char* Menu = "Menu";                      // the menu and the shop
inline constexpr const char* LeftoverTiles = "LeftoverTiles";    // finishes the break-up of claimed tiles
inline constexpr const char* StartPlatformBreaker = "StartPlatformBreaker";

// The match's objects.
inline constexpr const char* Player = "Player";
inline constexpr const char* StartPlatform = "StartPlatform";
inline constexpr const char* Coins = "Coins";  // the parent of every placed coin
inline constexpr const char* MainCamera = "Main Camera";
inline constexpr const char* ShopCamera = "ShopCamera";

// The UI's roots and panels.
inline constexpr const char* Canvas = "Canvas";
inline constexpr const char* StartPanel = "StartPanel";
inline constexpr const char* InGamePanel = "InGamePanel";
inline constexpr const char* EndPanel = "EndPanel";
inline constexpr const char* SaveNotice = "SaveNotice";  // over every screen when a write fails

// Controls.
inline constexpr const char* StartButton = "StartButton";
inline constexpr const char* NextLevel = "NextLevel";
inline constexpr const char* RewardAd = "RewardAd";
inline constexpr const char* GiftButton = "GiftButton";
inline constexpr const char* ShopButton = "ShopButton";
inline constexpr const char* CloseShop = "CloseShop";
inline constexpr const char* MenuHome = "MenuHome";              // title and home buttons, hidden at Play
inline constexpr const char* UpgradesAnchor = "UpgradesAnchor";  // the upgrades panel goes under it
inline constexpr const char* ShopMenu = "ShopMenu";
// The shop's tabs, by panel (animals, skins, faces).
inline constexpr const char* ShopTabs[] = {"AnimalTab", "SkinsTab", "FacesTab"};
// The upgrade buttons, by upgrade index (Speed, Power, Boost).
inline constexpr const char* UpgradeButtons[] = {"SpeedUpButton", "PowerUpButton", "BoostUpButton"};

}  // namespace SceneName
