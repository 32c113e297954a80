-- A headless Ardour session in which Krumb's VST3 and its LV2 play the same WAV file side by side,
-- bounced (exported) as a user exports a session: two stereo tracks, "VST3" and "LV2", each with
-- the file as a region at its start and the format's Krumb on it, into a four-channel master bus
-- (the VST3's track on channels 1-2, the LV2's on 3-4), written as a 32-bit float WAV file. The
-- VST3's track also holds the lifecycle probe, ahead of Krumb, which logs what Ardour tells an
-- LV2. Whenever the session loads, the three plug-ins are activated together before the first
-- block and then live through the same blocks.
-- Run by ardour7-lua with HOME (Ardour's configuration, export presets and plug-in caches),
-- LV2_PATH and VST3_PATH pointing into a temporary folder, and KRUMB_PROBE_LOG set: each step is
-- written to the probe's log among the probe's own lines.
--   ardour7-lua bounce-session.lua create SESSION INPUT FRAMES
--       makes the session: the tracks, and INPUT (FRAMES long, stereo) on each
--   ardour7-lua bounce-session.lua build SESSION [NAME=VALUE...]
--       loads it, adds the plug-ins and the probe, sets both plug-ins' controls by name and saves it
--   ardour7-lua bounce-session.lua bounce SESSION OUTPUT
--       loads the saved session, prints each plug-in's controls as "control FORMAT NAME VALUE",
--       bounces it to OUTPUT and saves it
-- Each is a process of its own: Ardour 7.3's luasession crashes loading a session after closing
-- another.
local mode = arg[1]
local session_dir = arg[2]
local name = session_dir:match("([^/]+)/*$")
local sample_rate = 48000
local superclock_rate = 282240000 -- Ardour 7's unit of audio time in a session file
local plugins = {
    { format = "VST3", type = ARDOUR.PluginType.VST3, id = "Krumb" },
    { format = "LV2", type = ARDOUR.PluginType.LV2, id = "https://www.quellbrooklabs.com/plugins/krumb" },
}
local probe_uri = "urn:krumb:test:lifecycle-probe"

local function note(text)
    local log = assert(io.open(assert(os.getenv("KRUMB_PROBE_LOG")), "a"))
    log:write("host: ", text, "\n")
    log:close()
end

local function fail(text)
    note("error: " .. text)
    io.stderr:write(text, "\n")
    os.exit(1, false)
end

local function start_engine()
    -- One processing thread: Ardour 7.3 can hang joining its helper threads when a session closes.
    ARDOUR.config():set_processor_usage(1)
    AudioEngine:set_backend("None (Dummy)", "", "")
    -- Long blocks keep the real-time blocks between the start of a bounce and its free-wheeling
    -- few (Ardour 7.3 exports silence at 8192).
    AudioEngine:set_buffer_size(4096)
end

local function read_file(path)
    local file = assert(io.open(path, "rb"))
    local text = file:read("a")
    file:close()
    return text
end

local function write_file(path, text)
    local file = assert(io.open(path, "wb"))
    file:write(text)
    file:close()
end

-- Lua's Session API cannot import audio: the saved session file is given the input file as a
-- source, a region of it at the start of every track's playlist, and the session range.
local function add_input_regions(input, frames)
    local ardour_file = session_dir .. "/" .. name .. ".ardour"
    write_file(session_dir .. "/interchange/" .. name .. "/audiofiles/input.wav", read_file(input))
    local length = string.format("a%d", frames * (superclock_rate // sample_rate))
    local region = function(id, whole_file)
        return string.format('<Region name="input" id="%d" type="audio" whole-file="%d" start="a0" length="%s@a0" position="a0"'
            .. ' muted="0" opaque="1" layering-index="0" scale-amplitude="1" envelope-active="0" default-fade-in="0"'
            .. ' default-fade-out="0" fade-in-active="0" fade-out-active="0" channels="2" source-0="9001" source-1="9002"'
            .. ' master-source-0="9001" master-source-1="9002"/>', id, whole_file, length)
    end
    local sources = '<Sources><Source name="input.wav" type="audio" flags="" id="9001" captured-for="" channel="0" origin=""/>'
        .. '<Source name="input.wav" type="audio" flags="" id="9002" captured-for="" channel="1" origin=""/></Sources>'
    local xml = read_file(ardour_file)
    local sources_added, playlists = 0, 0
    xml, sources_added = xml:gsub("<Sources/>", sources, 1)
    xml = xml:gsub("<Regions/>", "<Regions>" .. region(9003, 1) .. "</Regions>", 1)
    xml, playlists = xml:gsub("(<Playlist [^>]-)/>", function(playlist)
        playlists = playlists + 1
        return playlist .. ">" .. region(9010 + playlists, 0) .. "</Playlist>"
    end)
    if sources_added ~= 1 or playlists ~= #plugins then fail("the new session's file is not as expected") end
    xml = xml:gsub("<Locations/>", string.format('<Locations><Location id="9005" name="session" start="a0" end="%s"'
        .. ' flags="IsSessionRange" locked="0" timestamp="0" cue="0"/></Locations>', length), 1)
    write_file(ardour_file, xml)
end

local function track(format)
    local route = Session:route_by_name(format)
    if route:isnil() then fail("the session has no track named " .. format) end
    return route
end

-- Ardour connects a new track's outputs to the master bus's first inputs in the background: once
-- it has, each track goes into its own pair of the master's four channels instead, unpanned.
local function wait_until_connected(route)
    for _ = 1, 3000 do
        if route:output():audio(0):connected() and route:output():audio(1):connected() then return end
        ARDOUR.LuaAPI.usleep(10000)
    end
    fail("Ardour never connected the track " .. route:name())
end

local function add_tracks()
    local master = Session:master_out()
    for _ = 1, 2 do
        master:input():add_port("", nil, ARDOUR.DataType("audio"))
        master:output():add_port("", nil, ARDOUR.DataType("audio"))
    end
    -- Four inputs to four outputs: Ardour would pan them across the outputs (VBAP).
    master:panner_shell():set_bypassed(true)
    for n, plugin in ipairs(plugins) do
        local route = Session:new_audio_track(2, 2, nil, 1, plugin.format, ARDOUR.PresentationInfo.max_order,
                                              ARDOUR.TrackMode.Normal, false):front()
        wait_until_connected(route)
        route:output():disconnect_all(nil)
        for channel = 0, 1 do
            local master_in = string.format("%s/audio_in %d", master:name(), 2 * n - 1 + channel)
            if route:output():audio(channel):connect(master_in) ~= 0 then fail("cannot connect " .. plugin.format .. " to " .. master_in) end
        end
    end
end

local function add_plugin(route, type, id, position)
    local plugin = ARDOUR.LuaAPI.new_plugin(Session, id, type, "")
    if plugin:isnil() then fail("Ardour finds no plug-in " .. id) end
    route:add_processor_by_index(plugin, position, nil, true)
    return plugin:to_insert()
end

-- The plug-in's input controls by their names, with the index the Lua API knows them by.
local function controls(insert)
    local plugin = insert:plugin(0)
    local found = {}
    for n = 0, plugin:parameter_count() - 1 do
        local id, ok = plugin:nth_parameter(n, true)
        if ok[2] and plugin:parameter_is_input(id) then
            found[plugin:parameter_label(id)] = n
        end
    end
    return found
end

local function krumb_on(route)
    for n = 0, 8 do
        local processor = route:nth_plugin(n)
        if processor:isnil() then break end
        if processor:to_insert():plugin(0):name() == "Krumb" then return processor:to_insert() end
    end
    fail("the track " .. route:name() .. " holds no Krumb")
end

local function bounce(output)
    local export = Session:simple_export()
    export:set_folder(session_dir .. "/export")
    export:set_name("bounce")
    export:set_range(Session:current_start_sample(), Session:current_end_sample())
    if not export:set_preset("6b72756d-6200-4000-8000-000000000001") then fail("no export preset 'Krumb float WAV'") end
    if not export:check_outputs() then fail("the master bus has no outputs to export") end
    note("bounce starts")
    if not export:run_export() then fail("the export failed") end
    note("bounce done")
    local exported = session_dir .. "/export/bounce.wav"
    if not os.rename(exported, output) then fail("no exported file " .. exported) end
end

local function save_and_quit()
    Session:save_state("", false, false, false, false, false)
    -- Ardour 7.3's luasession hangs closing a session that has exported while its engine runs,
    -- and crashes on exit after closing: the engine is stopped first, and the script ends at once.
    AudioEngine:stop(false)
    close_session()
    note("saved and closed")
    io.stdout:flush()
    os.exit(0, false)
end

start_engine()
if mode == "create" then
    local input, frames = arg[3], tonumber(arg[4])
    if not create_session(session_dir, name, sample_rate) then fail("cannot create " .. session_dir) end
    add_tracks()
    Session:save_state("", false, false, false, false, false)
    close_session()
    add_input_regions(input, frames)
    note("created")
elseif mode == "build" then
    if not load_session(session_dir, name) then fail("cannot load the session with its input") end
    for _, plugin in ipairs(plugins) do
        local insert = add_plugin(track(plugin.format), plugin.type, plugin.id, 0)
        local by_name = controls(insert)
        for i = 3, #arg do
            local label, value = arg[i]:match("^(.-)=(.*)$")
            if by_name[label] == nil then fail("the " .. plugin.format .. " has no control named " .. label) end
            ARDOUR.LuaAPI.set_plugin_insert_param(insert, by_name[label], tonumber(value))
        end
    end
    add_plugin(track("VST3"), ARDOUR.PluginType.LV2, probe_uri, 0)
    note("added the plug-ins and the probe")
    save_and_quit()
elseif mode == "bounce" then
    local output = arg[3]
    if not load_session(session_dir, name) then fail("cannot load " .. session_dir) end
    note("loaded")
    for _, plugin in ipairs(plugins) do
        local insert = krumb_on(track(plugin.format))
        for label, n in pairs(controls(insert)) do
            print(string.format("control %s %s %.9g", plugin.format, label, ARDOUR.LuaAPI.get_plugin_insert_param(insert, n, true)))
        end
    end
    bounce(output)
    save_and_quit()
else
    fail("usage: bounce-session.lua create|build|bounce SESSION ...")
end
