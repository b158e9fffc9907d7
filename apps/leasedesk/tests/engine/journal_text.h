#pragma once
// Journal entries as short lines of text for table tests, and the balance check that
// every produced entry must pass.

#include "records/calculation_result.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace leasedesk {

// "Lease payment @Period 3: Dr Lease liability 900.00; Dr Interest expense 100.00;
// Cr Bank / Creditors 1000.00"; a line with both sides zero shows both:
// "Nil Bank / Creditors 0/0.00" (debit/credit).
inline std::string entry_text(const JournalEntry& entry) {
  std::string text = entry.title + " @" + entry.period_label.value_or("-") + ":";
  for (std::size_t i = 0; i < entry.lines.size(); ++i) {
    const JournalLine& line = entry.lines[i];
    text += (i == 0 ? " " : "; ");
    if (line.debit.is_zero() && line.credit.is_zero()) {
      text += "Nil " + line.account + " " + line.debit.to_string() + "/" + line.credit.to_string();
      continue;
    }
    const bool credit = !line.credit.is_zero();
    text += (credit ? "Cr " : "Dr ") + line.account + " " + (credit ? line.credit : line.debit).to_string();
  }
  return text;
}

inline std::vector<std::string> journal_texts(const std::vector<JournalEntry>& entries) {
  std::vector<std::string> texts;
  for (const JournalEntry& entry : entries) texts.push_back(entry_text(entry));
  return texts;
}

// Debits equal credits exactly in every entry, no amount is negative, and every entry
// has a title and lines.
inline void expect_balanced(const std::vector<JournalEntry>& entries, const std::string& why) {
  ASSERT_FALSE(entries.empty()) << why;
  for (const JournalEntry& entry : entries) {
    EXPECT_FALSE(entry.title.empty()) << why;
    EXPECT_FALSE(entry.lines.empty()) << why << ": " << entry.title;
    Decimal debits;
    Decimal credits;
    for (const JournalLine& line : entry.lines) {
      EXPECT_FALSE(line.debit.is_negative()) << why << ": " << entry_text(entry);
      EXPECT_FALSE(line.credit.is_negative()) << why << ": " << entry_text(entry);
      debits = debits.add(line.debit).value();
      credits = credits.add(line.credit).value();
    }
    EXPECT_EQ(debits, credits) << why << ": " << entry_text(entry);
  }
}

// The net credit that the entries post to `account` (credits less debits).
inline Decimal net_credit(const std::vector<JournalEntry>& entries, const std::string& account) {
  Decimal net;
  for (const JournalEntry& entry : entries) {
    for (const JournalLine& line : entry.lines) {
      if (line.account != account) continue;
      net = net.add(line.credit).value().sub(line.debit).value();
    }
  }
  return net;
}

}  // namespace leasedesk
