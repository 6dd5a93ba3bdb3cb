#pragma once
// What the match controller asks of the ad manager it finds on "MAXMANAGER": show the ad of a
// placement when one is ready, else nothing. The ad manager implements it, so the controller
// needs nothing of the ads folder.
#include <string>

#include "match/ad_placements.h"

class AdRequests {
 public:
  virtual ~AdRequests() = default;
  virtual void ShowInter(const std::string& value) = 0;
  virtual void ShowRewarded(const std::string& value) = 0;

  // Shows the ad of `placement`, of the placement's kind.
  void Ask(const AdPlacement& placement) {
    const std::string name(placement.name);
    if (placement.kind == AdKind::Rewarded) {
      ShowRewarded(name);
    } else {
      ShowInter(name);
    }
  }
};
