#pragma once
// The end card's place in words ("You won!", "2nd place", "9th place"), read from the place
// label the lava handling writes (a number), on every frame the card is up.
#include "platform/core/component.h"
#include "platform/ui/ui.h"

class PlaceInWords final : public Behaviour {
 public:
  void Update() override;

  Handle<Text> place;  // the place as a number; empty before the match ends

  // "You won!" for 1, "2nd place", "3rd place", "11th place", "21st place"; empty for no place.
  static std::string Words(int place);
};
