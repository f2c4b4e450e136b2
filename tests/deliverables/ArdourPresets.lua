-- Run by ardour7-lua (headless Ardour, dummy audio backend): a new session with one stereo track
-- and VESK.lv2 on it; Ardour's preset menu loads the factory preset named by the third argument,
-- and the session is saved (with the plug-in's state) after a moment of rolling.
-- Prints "loaded NAME" when Ardour loaded it, "done" last.
local folder, uri, name = arg[1], arg[2], arg[3]

AudioEngine:set_backend("None (Dummy)", "", "")
AudioEngine:set_device_name("Silence")
AudioEngine:set_sample_rate(48000)
AudioEngine:set_buffer_size(256)
assert(AudioEngine:start(false) == 0, "the dummy backend did not start")
assert(create_session(folder, "presets", 48000), "no session")

local list = Session:new_audio_track(2, 2, nil, 1, "vesk", ARDOUR.PresentationInfo.max_order,
                                     ARDOUR.TrackMode.Normal, false, false)
assert(list:size() == 1, "no track")
local vesk = ARDOUR.LuaAPI.new_plugin(Session, uri, ARDOUR.PluginType.LV2, "")
assert(not vesk:isnil(), "Ardour does not know " .. uri)
assert(list:front():add_processor_by_index(vesk, 0, nil, true) == 0, "VESK refused")

local plugin = vesk:to_insert():plugin(0)
local preset = plugin:preset_by_label(name)
assert(preset, "Ardour lists no preset " .. name)
if plugin:load_preset(preset) then
  print("loaded " .. name)
end

Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep(500000)
Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep(300000)
Session:save_state("", false, false, false, false, false)
close_session()
print("done")
