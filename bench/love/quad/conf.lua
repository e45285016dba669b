-- The window is the size QW x QH (default 1600 x 900), no vsync.
function love.conf(t)
  t.window.width = tonumber(os.getenv("QW") or "1600"); t.window.height = tonumber(os.getenv("QH") or "900")
  t.window.vsync = 0; t.window.title = "quad"
  t.modules.audio = false; t.modules.sound = false; t.modules.joystick = false; t.modules.physics = false
end
