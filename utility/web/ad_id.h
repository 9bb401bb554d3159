// SPDX-License-Identifier: GPL-2.0-or-later
// The feed's id of an ad: the same for the same ad in every export, though
// the compaction renumbers the records of an ad file each night.
//
// It is built from what an ad keeps for its whole life: the board's name,
// the category, the seller and the date it was placed (an edit changes the
// title, the phone, the price and the description, never the seller or the
// date), and, to tell apart the ads one seller placed in one category on
// one day, the ad's place among them, counted in the order they were
// placed. A compaction keeps that order. Only deleting an earlier of those
// same-day ads moves the later ones up by one.
//
// That is how ids are made on the first export (and on one that finds its
// memory of the ids damaged); later exports keep the id each ad was given,
// so that a renewal or the deletion of another of the seller's ads moves no
// ad to another address.
//
// The id is a URN of a name-based UUID (version 8, RFC 9562): 122 bits of a
// hash of those fields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zobek {

// The id's UUID alone, "8f0c...-...": the name of the ad's page.
std::string ad_page_id(std::string_view board_name, int category, std::string_view seller,
                       std::string_view date, int ordinal);

// The id of an ad the export meets for the first time once it keeps the ids
// it gave (page_id_store.h): from the record's number and `export_stamp`,
// what is unique to that export (its number, its moment, its process), so
// that it can never be an id given before, whatever became of that ad.
std::string new_ad_page_id(std::string_view board_name, int category, int64_t record_no,
                           std::string_view export_stamp);

// ordinal: 1 for the seller's first ad of that day in that category.
std::string ad_feed_id(std::string_view board_name, int category, std::string_view seller,
                       std::string_view date, int ordinal);

// The id of the board's feed itself, from the board's name, and of a
// category's feed.
std::string board_feed_id(std::string_view board_name);
std::string category_feed_id(std::string_view board_name, int category);

}  // namespace zobek
