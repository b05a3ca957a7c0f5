-- ardour7-lua scripts/lv2-ardour.lua: Ardour without its window finds the bundle's two
-- plug-ins and their presets, puts the stereo reverb with the preset "church" on a track fed
-- with pink noise by Ardour's dummy audio back end, and prints the parameters and the track's
-- output level. The session goes to a temporary folder.
local backend = AudioEngine:set_backend("None (Dummy)", "", "")
backend:set_device_name("Pink Noise")
local folder = os.tmpname()
os.remove(folder)
local session = create_session(folder, "lumo", 48000)
assert(session, "no session")

for p in ARDOUR.LuaAPI.list_plugins():iter() do
    if string.find(p.unique_id, "lumoreverb") then
        print(string.format("found %s (%s), %d presets", p.name, p.unique_id,
                            p:get_presets():size()))
    end
end

local track = session:new_audio_track(2, 2, nil, 1, "Lumo", ARDOUR.PresentationInfo.max_order,
                                      ARDOUR.TrackMode.Normal, true):front()
local proc = ARDOUR.LuaAPI.new_plugin(session, "urn:lumoreverb:stereo", ARDOUR.PluginType.LV2, "")
assert(not proc:isnil(), "the stereo reverb does not load")
track:add_processor_by_index(proc, 0, nil, true)
local plugin = proc:to_insert():plugin(0)
local preset = plugin:preset_by_label("church")
assert(preset and preset.valid, "no preset church")
plugin:load_preset(preset)
for i = 0, 6 do
    print(string.format("%-10s %8.2f", plugin:parameter_label(i),
                        ARDOUR.LuaAPI.get_plugin_insert_param(proc:to_insert(), i, true)))
end
track:monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorInput,
                                     PBD.GroupControlDisposition.NoGroup)
os.execute("sleep 2")
print(string.format("running %s, output peak %.1f dBFS", tostring(proc:active()),
                    track:peak_meter():meter_level(0, ARDOUR.MeterType.MeterPeak)))
close_session()
os.execute("rm -rf '" .. folder .. "'")
