#pragma once
// What the match controller asks of the ad manager it finds on "MAXMANAGER": show the ad of a
// placement when one is ready, else nothing. The ad manager implements it, so the controller
// needs nothing of the ads folder.
#include <string>

class AdRequests {
 public:
  virtual ~AdRequests() = default;
  virtual void ShowInter(const std::string& value) = 0;
  virtual void ShowRewarded(const std::string& value) = 0;
};
