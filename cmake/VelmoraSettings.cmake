# Build settings of the client: where the game server, its account API and the
# update downloads live. The defaults point at a reserved example domain; a
# real build passes its own with -D.
set(VELMORA_API_ORIGIN "https://api.example.com" CACHE STRING "Built-in HTTPS origin of the account API")
set(VELMORA_GAME_SERVER_URL "wss://play.example.com/unreal" CACHE STRING "Built-in WebSocket address of the game server")
set(VELMORA_DOWNLOAD_BASE "https://updates.example.com/downloads/" CACHE STRING "Built-in base address of the update downloads")
set(VELMORA_BUNDLE_ID "com.example.velmora.morrowkin" CACHE STRING "Bundle identifier an update's app must carry")
