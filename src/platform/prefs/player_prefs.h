#pragma once
// The stored settings: 32-bit ints, 32-bit floats and strings under string keys, kept in a
// SQLite file in the data directory. Every write is committed before it returns.
#include <memory>
#include <string>

struct PlayerPrefs {
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static void SetFloat(const std::string& key, float value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteAll();
};
