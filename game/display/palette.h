#pragma once

#include <SFML/Graphics/Color.hpp>

// The colours the screens share. A screen names a colour by its use where that helps the
// reader (its hint, its heading) and takes the value from here, so one grey is one grey.
namespace palette {

// The near-white of body text and headings.
inline const sf::Color kMist(236, 239, 241);
// Hints, captions and muted figures.
inline const sf::Color kGrey(176, 190, 197);
// A darker grey: help lines, chart bars, column heads.
inline const sf::Color kStone(144, 164, 174);
// A light grey for rows and points.
inline const sf::Color kSilver(207, 216, 220);
// Frames and thin rules.
inline const sf::Color kPewter(120, 144, 156);
// The background of every screen.
inline const sf::Color kSlate(38, 50, 56);
// Panels and bar backs over the background.
inline const sf::Color kPanel(55, 71, 79);
// A chip, a border or a progress track.
inline const sf::Color kSteel(69, 90, 100);
// A button or tab at rest.
inline const sf::Color kButton(84, 110, 122);
// Scores, winning marks and values.
inline const sf::Color kGold(255, 213, 79);
// Tips and notes.
inline const sf::Color kCream(255, 224, 130);
// Headers and warnings that are not errors.
inline const sf::Color kPeach(255, 204, 128);
// A task waiting.
inline const sf::Color kAmber(255, 171, 64);
// Focus and changed marks.
inline const sf::Color kYellow(255, 235, 59);
// Errors, losses and banners.
inline const sf::Color kSalmon(255, 138, 128);
// An alert, a walkout.
inline const sf::Color kAlarm(255, 82, 82);
// Worse, poor.
inline const sf::Color kRed(239, 83, 80);
// The chosen or first button.
inline const sf::Color kGreen(67, 160, 71);
// Better, good, switched on.
inline const sf::Color kLeaf(102, 187, 106);
// Points won, a score line.
inline const sf::Color kMint(105, 240, 174);
// A message that went well.
inline const sf::Color kSage(165, 214, 167);
// Switched off, closed.
inline const sf::Color kAsh(189, 189, 189);
// The focus of the editor and its panels.
inline const sf::Color kBlue(59, 139, 235);

}  // namespace palette
