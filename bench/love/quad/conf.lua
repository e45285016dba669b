function love.conf(t)
  t.window.width = tonumber(os.getenv("QUAD_W") or "1600"); t.window.height = tonumber(os.getenv("QUAD_H") or "900"); t.window.vsync = 0
  t.modules.audio = false; t.modules.sound = false; t.modules.joystick = false
end
