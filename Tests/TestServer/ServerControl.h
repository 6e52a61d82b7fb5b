#pragma once
// The local server's control endpoint for tests that also include the
// platform headers: the server tests' Boost client is kept out of those
// translation units, as the platform's "check" macro would break it.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

using FJson = nlohmann::json;

// The reply body as JSON; null when the server did not answer with JSON.
FJson ControlPost(uint16_t Port, const std::string& Path, const FJson& Body);
// The recorded entries of one kind ("hello", "command", "closed", "upgrade").
std::vector<FJson> RecordedOf(uint16_t Port, const std::string& What);
