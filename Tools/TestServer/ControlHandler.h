#pragma once

// The test-only control endpoint under "/test/": what was received, the
// scenario in force, frames, drops and closes for every socket, and token
// expiry. JSON in, JSON out.

#include "HttpExchange.h"

class FAccountStore;
class FGameHub;
class FRecorder;
class FScenarioSlot;

class FControlHandler
{
public:
	FControlHandler(FRecorder& Recorder, FScenarioSlot& Scenario, FAccountStore& Accounts, FGameHub& Hub);

	FHttpReply Handle(const FHttpExchange& Request);

private:
	FHttpReply SetScenario(const FJson& Body);
	FHttpReply Send(const FJson& Body);
	FHttpReply SetSnapshots(const FJson& Body);
	FHttpReply Close(const FJson& Body);
	FHttpReply Expire(const FJson& Body);

	FRecorder& Recorder;
	FScenarioSlot& Scenario;
	FAccountStore& Accounts;
	FGameHub& Hub;
};
