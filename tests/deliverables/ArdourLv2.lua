-- Run by ardour7-lua (headless Ardour, dummy audio backend): a new session with a mono and a
-- stereo track, each with strict I/O, a click twice a second (the "VESK Test Clicks" Lua DSP, in
-- place of the input) and VESK.lv2 after it; two more tracks record what the first two put out,
-- for 3.5 s of rolling.
-- Prints one line per VESK track ("insert NAME IN OUT" for the plug-in's streams), "done" last.
local folder, uri = arg[1], arg[2]

AudioEngine:set_backend("None (Dummy)", "", "")
AudioEngine:set_device_name("Impulses")
AudioEngine:set_sample_rate(48000)
AudioEngine:set_buffer_size(256)
assert(AudioEngine:start(false) == 0, "the dummy backend did not start")
assert(create_session(folder, "vesk", 48000), "no session")

-- Recorders are not connected to the backend's inputs (the auto-connection would race with ours).
local function newTrack(name, inputs, connectInputs)
  local list = Session:new_audio_track(inputs, 2, nil, 1, name, ARDOUR.PresentationInfo.max_order,
                                       ARDOUR.TrackMode.Normal, connectInputs, false)
  assert(list:size() == 1, "no track " .. name)
  return list:front()
end

local nogroup = PBD.GroupControlDisposition.NoGroup
for _, t in ipairs({{"mono", 1}, {"stereo", 2}}) do
  local name, inputs = t[1], t[2]
  local track = newTrack(name, inputs, true)
  track:set_strict_io(true)
  local clicks = ARDOUR.LuaAPI.new_luaproc(Session, "VESK Test Clicks")
  assert(not clicks:isnil(), "no click script")
  assert(track:add_processor_by_index(clicks, 0, nil, true) == 0, "clicks refused on " .. name)
  local vesk = ARDOUR.LuaAPI.new_plugin(Session, uri, ARDOUR.PluginType.LV2, "")
  assert(not vesk:isnil(), "Ardour does not know " .. uri)
  assert(track:add_processor_by_index(vesk, 1, nil, true) == 0, "VESK refused on " .. name)
  local insert = vesk:to_insert()
  print("insert " .. name .. " " .. insert:input_streams():n_audio() .. " " .. insert:output_streams():n_audio())
  track:monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorInput, nogroup)

  local recorder = newTrack("rec-" .. name, 2, false)
  for i = 0, 1 do
    local from = track:output():audio(i):name()
    assert(recorder:input():audio(i):connect(from) == 0, "cannot connect " .. from)
  end
  recorder:rec_enable_control():set_value(1, nogroup)
end

Session:maybe_enable_record(false)
Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep(3500000)
Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep(500000)
Session:save_state("", false, false, false, false, false)
close_session()

-- A second session beside the first: VESK on a stereo track after the "VESK Test Restart Signal"
-- Lua DSP (noise for a second, a click at 2.5 s), its values set through Ardour's controls,
-- deactivated and activated while the noise's echoes ring. Saved, opened again and saved as the
-- snapshot "reloaded". Prints "restarted" and, after reopening, "reloaded ID VALUE" for the
-- values set.
local function control(plugin, id)
  local automatable = plugin:to_automatable()
  for p in automatable:all_automatable_params():iter() do
    local c = automatable:automation_control(p, false)
    if not c:isnil() and c:name() == "property-" .. uri .. ":" .. id then
      return c
    end
  end
  error("no control for " .. id)
end

local values = {{"sync", 0}, {"timems", 300}, {"feedback", 90}, {"mix", 100}, {"lowcut", 120}, {"highcut", 7000}}
local restartFolder = folder .. "-restart"
assert(create_session(restartFolder, "restart", 48000), "no restart session")
local track = newTrack("restart", 2, true)
local signal = ARDOUR.LuaAPI.new_luaproc(Session, "VESK Test Restart Signal")
assert(not signal:isnil(), "no restart signal script")
assert(track:add_processor_by_index(signal, 0, nil, true) == 0, "restart signal refused")
local vesk = ARDOUR.LuaAPI.new_plugin(Session, uri, ARDOUR.PluginType.LV2, "")
assert(track:add_processor_by_index(vesk, 1, nil, true) == 0, "VESK refused on the restart track")
for _, v in ipairs(values) do
  control(vesk, v[1]):set_value(v[2], nogroup)
end
track:monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorInput, nogroup)
local recorder = newTrack("rec-restart", 2, false)
for i = 0, 1 do
  assert(recorder:input():audio(i):connect(track:output():audio(i):name()) == 0, "cannot connect the recorder")
end
recorder:rec_enable_control():set_value(1, nogroup)

Session:maybe_enable_record(false)
Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep(1500000)
vesk:deactivate()
ARDOUR.LuaAPI.usleep(100000)
vesk:activate()
print("restarted")
ARDOUR.LuaAPI.usleep(1900000)
Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep(500000)
Session:save_state("", false, false, false, false, false)
close_session()

assert(load_session(restartFolder, "restart"), "cannot open the restart session again")
ARDOUR.LuaAPI.usleep(500000)
local reopened = Session:route_by_name("restart"):to_track():nth_plugin(1)
assert(not reopened:isnil(), "no VESK after reopening")
for _, v in ipairs(values) do
  print("reloaded " .. v[1] .. " " .. control(reopened, v[1]):get_value())
end
Session:save_state("reloaded", false, false, false, false, false)
close_session()
print("done")
