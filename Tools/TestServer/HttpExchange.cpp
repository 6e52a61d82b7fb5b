/*
 * Answers questions about a stored request by scanning its target and headers anew on each call,
 * and builds JSON replies. Lookups return an empty string when nothing matches, so a caller cannot
 * tell an absent value from an empty one.
 */
#include "HttpExchange.h"

namespace
{
int HexDigit(char C)
{
	if (C >= '0' && C <= '9')
	{
		return C - '0';
	}
	if (C >= 'a' && C <= 'f')
	{
		return C - 'a' + 10;
	}
	if (C >= 'A' && C <= 'F')
	{
		return C - 'A' + 10;
	}
	return -1;
}

std::string PercentDecode(std::string_view Text)
{
	std::string Result;
	for (size_t Index = 0; Index < Text.size(); ++Index)
	{
		const char C = Text[Index];
		// "%41" becomes "A"; a cut or invalid escape such as "%4" or "%zz" stays as written.
		if (C == '%' && Index + 2 < Text.size())
		{
			const int High = HexDigit(Text[Index + 1]);
			const int Low = HexDigit(Text[Index + 2]);
			if (High >= 0 && Low >= 0)
			{
				Result += static_cast<char>(High * 16 + Low);
				Index += 2;
				continue;
			}
		}
		Result += (C == '+') ? ' ' : C;
	}
	return Result;
}
}

std::string FHttpExchange::Path() const
{
	return Target.substr(0, Target.find('?'));
}

std::string FHttpExchange::QueryValue(std::string_view Key) const
{
	const size_t Question = Target.find('?');
	if (Question == std::string::npos)
	{
		return {};
	}
	std::string_view Query = std::string_view(Target).substr(Question + 1);
	while (!Query.empty())
	{
		const size_t Amp = Query.find('&');
		const std::string_view Pair = Query.substr(0, Amp);
		const size_t Equals = Pair.find('=');
		// Pairs are split before decoding, so an escaped separator stays inside its value: in
		// "a=1%262&b", "a" gives "1&2" and "b" gives an empty string. The first matching key wins.
		if (PercentDecode(Pair.substr(0, Equals)) == Key)
		{
			return Equals == std::string_view::npos ? std::string() : PercentDecode(Pair.substr(Equals + 1));
		}
		Query = (Amp == std::string_view::npos) ? std::string_view() : Query.substr(Amp + 1);
	}
	return {};
}

std::string FHttpExchange::Header(std::string_view Name) const
{
	for (const auto& [Key, Value] : Headers)
	{
		if (EqualsIgnoreCase(Key, Name))
		{
			return Value;
		}
	}
	return {};
}

std::string FHttpExchange::BearerToken() const
{
	const std::string Value = TrimWhite(Header("Authorization"));
	constexpr std::string_view Scheme = "bearer ";
	// Trimming has already cut "Bearer " to 6 characters, below the 7 of the scheme, so a header
	// without a token ends here.
	if (Value.size() <= Scheme.size() || !EqualsIgnoreCase(std::string_view(Value).substr(0, Scheme.size()), Scheme))
	{
		return {};
	}
	return TrimWhite(std::string_view(Value).substr(Scheme.size()));
}

FJson FHttpExchange::ToJson() const
{
	FJson HeaderList = FJson::array();
	for (const auto& [Key, Value] : Headers)
	{
		// A list of pairs keeps the order of the headers and any repeated names, which an object
		// would lose.
		HeaderList.push_back({Key, Value});
	}
	return {{"what", "http"}, {"method", Method}, {"target", Target}, {"headers", HeaderList}, {"body", Body}};
}

FHttpReply FHttpReply::Json(int Status, const FJson& Body)
{
	FHttpReply Reply;
	Reply.Status = Status;
	Reply.Body = WriteJson(Body);
	return Reply;
}

FHttpReply FHttpReply::Error(int Status, std::string_view Message)
{
	return Json(Status, {{"error", Message}});
}
