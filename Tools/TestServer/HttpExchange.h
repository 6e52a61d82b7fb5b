#pragma once

// One HTTP request and its reply, free of the transport, so the API and the
// control endpoint are plain functions of what arrived.

#include "JsonFields.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct FHttpExchange
{
	std::string Method;
	std::string Target;
	std::vector<std::pair<std::string, std::string>> Headers;
	std::string Body;

	// The target without its query.
	std::string Path() const;
	// A query value, percent-decoded; empty when absent.
	std::string QueryValue(std::string_view Key) const;
	// The first header of that name (ignoring case); empty when absent.
	std::string Header(std::string_view Name) const;
	// The token of an "Authorization: Bearer ..." header; empty when absent.
	std::string BearerToken() const;
	FJson ToJson() const;
};

struct FHttpReply
{
	int Status = 200;
	std::string ContentType = "application/json; charset=utf-8";
	std::string Body;

	static FHttpReply Json(int Status, const FJson& Body);
	static FHttpReply Error(int Status, std::string_view Message);
};
